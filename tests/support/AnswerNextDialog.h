#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the next modal dialog of type T that opens while `owner` lives:
// a timer looks for it every 10 ms, hands it to `answer` once it is shown,
// and stops. Call it before the command that opens the dialog, since exec()
// does not return until the dialog is answered.
template <typename T> void AnswerNextDialog(QObject *owner, std::function<void(T *)> answer) {
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, answer] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(dialog);
    });
    timer->start();
}
