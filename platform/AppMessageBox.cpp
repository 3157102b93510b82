/*
 * Shows the program's message boxes with Chinese button labels and maps the clicked button back to
 * an ID_ value; a hook stored by SetMessageBoxHook answers every call instead whenever one is set.
 */
#include "platform/AppMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {
// A function-local static, so the hook exists before its first use whatever the order of static
// initialisation.
MessageBoxHook &hook() {
    static MessageBoxHook h;
    return h;
}
} // namespace

void SetMessageBoxHook(MessageBoxHook h) {
    hook() = std::move(h);
}

int AppMessageBox(const QString &text, const QString &caption, int flags) {
    // An empty hook falls through to the real dialog below.
    if (hook())
        return hook()(text, caption, flags);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    if (flags == MB_QUESTION_YESNO) {
        box.setIcon(QMessageBox::Question);
        QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // Closing the box without clicking a button also gives ID_NO.
        return box.clickedButton() == yes ? ID_YES : ID_NO;
    }
    if (flags == MB_QUESTION_YESNOCANCEL) {
        box.setIcon(QMessageBox::Question);
        QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == yes)
            return ID_YES;
        // Cancel, Escape and closing the window all give ID_CANCEL.
        return box.clickedButton() == no ? ID_NO : ID_CANCEL;
    }
    // Any other flag value gets the critical icon and one OK button.
    box.setIcon(flags == MB_ICONINFORMATION_OK ? QMessageBox::Information : QMessageBox::Critical);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
    return ID_OK;
}

void ReportApplicationError(const QString &message) {
    AppMessageBox(message, QApplication::applicationDisplayName(), MB_ICONSTOP_OK);
}

} // namespace platform
