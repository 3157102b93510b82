/*
 * Answers whichever modal window is active, polling every 10 ms: the timer fires inside the nested
 * event loop that the window's exec() runs, so poll sees the window while the code that opened it
 * is blocked. Message boxes are recorded for take() and answered from the queue. File dialogs are
 * counted and handed to the handler. Other dialogs are rejected and other modal widgets closed.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>

ModalAnswerer::ModalAnswerer(QObject *parent) : QObject(parent) {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

QList<ModalAnswerer::Box> ModalAnswerer::take() {
    QList<Box> boxes;
    boxes.swap(m_boxes);
    return boxes;
}

void ModalAnswerer::poll() {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        answerBox(box);
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        ++m_fileDialogs;
        if (m_fileDialog)
            m_fileDialog(dialog);
        // The handler may already have closed the dialog, so only one left open is cancelled.
        if (dialog->isVisible())
            dialog->reject();
    } else if (auto *other = qobject_cast<QDialog *>(modal)) {
        other->reject();
    } else {
        modal->close();
    }
}

void ModalAnswerer::answerBox(QMessageBox *box) {
    Box seen{box->windowTitle(), box->text(), box->icon(), {}};
    QAbstractButton *yes = nullptr;
    QAbstractButton *no = nullptr;
    QAbstractButton *ok = nullptr;
    QAbstractButton *cancel = nullptr;
    // Any role other than Yes, No or Reject counts as OK, Accept included, and a later button
    // replaces an earlier one of the same role.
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
    // With nothing queued, a box that has a Yes button gets No, so a Yes/No/Cancel box has its No
    // button clicked.
    Answer answer = yes ? Answer::No : Answer::Ok;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    QAbstractButton *target = answer == Answer::Yes      ? yes
                              : answer == Answer::No     ? no
                              : answer == Answer::Cancel ? cancel
                                                         : ok;
    // If the chosen button is missing, the order is OK, Cancel, No, Yes; Ok queued for a
    // Yes/No/Cancel box therefore clicks Cancel, and a box with no buttons is closed.
    if (!target)
        target = ok ? ok : (cancel ? cancel : (no ? no : yes));
    if (target)
        target->click();
    else
        box->close();
}
