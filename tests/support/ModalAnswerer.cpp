/*
 * A 10 ms timer drives poll(), which takes the active modal window and gives it to the next
 * handler, or answers a message box from the answer queue, or rejects it as unexpected. m_handled
 * keeps the window last handed over so a later poll finding it still open closes it. File-dialog
 * counts are taken against the global total noted at construction.
 */
#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent) {
    // Clearing before noting the count stops a leftover answer from taking this answerer's first
    // file dialog.
    platform::FileDialog::ClearNextFileName();
    m_fileDialogsBefore = platform::FileDialog::LastAsked().count;
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() {
    // An answer no dialog took must not answer the next test's dialog.
    platform::FileDialog::ClearNextFileName();
}

void ModalAnswerer::answerFileDialog(const QString &path) {
    platform::FileDialog::SetNextFileName(path);
}

int ModalAnswerer::fileDialogs() const {
    return platform::FileDialog::LastAsked().count - m_fileDialogsBefore;
}

platform::FileDialog::Asked ModalAnswerer::lastFileDialog() const {
    return platform::FileDialog::LastAsked();
}

void ModalAnswerer::onNext(std::function<void(QWidget *)> answer) {
    m_handlers.push_back(std::move(answer));
}

QList<ModalAnswerer::Box> ModalAnswerer::take() {
    QList<Box> boxes;
    // Swapping leaves the list empty, so each call returns only boxes seen since the last.
    boxes.swap(m_boxes);
    return boxes;
}

void ModalAnswerer::poll() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (modal == m_handled) {
        // Its handler left it open.
        closeUnexpected(modal);
        return;
    }
    if (!m_handlers.empty()) {
        // Removed before it runs, so a modal window opened from inside the handler is matched
        // against the next handler.
        const std::function<void(QWidget *)> handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        ++m_answered;
        m_handled = modal;
        handler(modal);
        // A dialog used again later is a new question then.
        if (m_handled && !m_handled->isVisible())
            m_handled = nullptr;
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        answerBox(box);
    else
        closeUnexpected(modal);
}

void ModalAnswerer::closeUnexpected(QWidget *window) {
    ++m_unexpected;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else
        window->close();
}

void ModalAnswerer::answerBox(QMessageBox *box) {
    Box seen{box->windowTitle(), box->text(), box->icon(), {}};
    QAbstractButton *yes = nullptr;
    QAbstractButton *no = nullptr;
    QAbstractButton *ok = nullptr;
    QAbstractButton *cancel = nullptr;
    for (QAbstractButton *button : box->buttons()) {
        seen.buttons.append(button->text());
        switch (box->buttonRole(button)) {
        case QMessageBox::YesRole:
            yes = button;
            break;
        case QMessageBox::NoRole:
            no = button;
            break;
        case QMessageBox::RejectRole:
            cancel = button;
            break;
        default:
            ok = button;
            break;
        }
    }
    m_boxes.append(seen);
    // With no queued answer a box with a Yes-role button gets No, others OK; if the chosen role is
    // missing, OK, Cancel, No, Yes are tried in that order, so a queued Yes on a box holding only
    // OK clicks OK.
    Answer answer = yes ? Answer::No : Answer::Ok;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    QAbstractButton *target = answer == Answer::Yes      ? yes
                              : answer == Answer::No     ? no
                              : answer == Answer::Cancel ? cancel
                                                         : ok;
    if (!target)
        target = ok ? ok : (cancel ? cancel : (no ? no : yes));
    if (target)
        target->click();
    else
        box->close();
}
