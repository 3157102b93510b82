#pragma once

#include "platform/FileDialog.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Answers the modal windows that open while it exists, as a user would. It
// polls QApplication::activeModalWidget() and, for each window that shows:
// - hands it to the next handler queued with onNext(), if there is one;
// - otherwise, for a message box, notes it and clicks one of its buttons:
//   the next queued answer, else No for a question and OK for any other;
// - otherwise closes it (a dialog is rejected) and counts it as unexpected.
// A window still open after its handler ran is closed and counted as
// unexpected too, so that a wrong answer fails the test instead of hanging
// it. Message boxes of the program go through the platform layer's hook
// instead; those of a plug-in library, which links its own copy of that
// layer, are real boxes. File dialogs are answered through the platform
// layer's file dialog hook (answerFileDialog), which reaches plug-in
// libraries as well; those dialogs never show.
class ModalAnswerer : public QObject {
public:
    enum class Answer { Yes, No, Cancel, Ok };

    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    explicit ModalAnswerer(QObject *parent = nullptr);
    ~ModalAnswerer() override;

    // The next modal window is handed to `answer`.
    void onNext(std::function<void(QWidget *)> answer);
    // The next modal window is handed to `answer` if it is a T; any other
    // window in its place is unexpected.
    template <typename T> void onNext(std::function<void(T *)> answer) {
        onNext([typedAnswer = std::move(answer), this](QWidget *window) {
            if (T *typed = qobject_cast<T *>(window))
                typedAnswer(typed);
            else
                closeUnexpected(window);
        });
    }
    // The next message box without a handler is answered so.
    void queue(Answer answer) { m_answers.push_back(answer); }

    // The next file dialog answers `path`, as if the user chose it there,
    // without showing; an empty path cancels it.
    void answerFileDialog(const QString &path);
    // The file dialogs answered so since this answerer was made, and what
    // the last of them looked like.
    int fileDialogs() const;
    platform::FileDialog::Asked lastFileDialog() const;

    // The message boxes answered without a handler since the last call.
    QList<Box> take();
    // Windows handed to a handler so far.
    int answered() const { return m_answered; }
    // Windows closed because nothing expected them.
    int unexpected() const { return m_unexpected; }

private:
    void poll();
    void answerBox(QMessageBox *box);
    void closeUnexpected(QWidget *window);

    QTimer m_timer;
    std::deque<std::function<void(QWidget *)>> m_handlers;
    std::deque<Answer> m_answers;
    QList<Box> m_boxes;
    // The window last handed to a handler, while it is open.
    QPointer<QWidget> m_handled;
    int m_answered = 0;
    int m_unexpected = 0;
    int m_fileDialogsBefore = 0;
};
