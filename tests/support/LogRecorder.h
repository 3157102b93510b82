#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Keeps the messages that reach the program's log while it exists, with the
// category they were written under, and passes them on as before. One
// recorder at a time.
class LogRecorder {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogRecorder() {
        Current() = this;
        m_previous = qInstallMessageHandler(&LogRecorder::Record);
    }
    ~LogRecorder() {
        qInstallMessageHandler(m_previous);
        Current() = nullptr;
    }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    // The messages written under `category`, of every type.
    QList<Message> in(const QString &category) const {
        QList<Message> found;
        for (const Message &message : m_messages) {
            if (message.category == category)
                found.append(message);
        }
        return found;
    }

private:
    static LogRecorder *&Current() {
        static LogRecorder *current = nullptr;
        return current;
    }
    static void Record(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        LogRecorder *recorder = Current();
        if (recorder == nullptr)
            return;
        recorder->m_messages.append(
            {type, QString::fromLatin1(context.category ? context.category : ""), text});
        if (recorder->m_previous != nullptr)
            recorder->m_previous(type, context, text);
    }

    QtMessageHandler m_previous = nullptr;
    QList<Message> m_messages;
};
