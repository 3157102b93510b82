#pragma once

#include <QString>

#include <functional>

namespace platform {

// Flags and results of the application's message box, as the program uses
// them: a stop icon with OK, a note with OK, or a question with Yes and No
// (and Cancel, where the step asked about can still be called off).
constexpr int MB_ICONSTOP_OK = 16;          // stop icon, OK button
constexpr int MB_QUESTION_YESNOCANCEL = 35; // question icon, Yes, No and Cancel
constexpr int MB_QUESTION_YESNO = 36;       // question icon, Yes and No buttons
constexpr int MB_ICONINFORMATION_OK = 64;   // information icon, OK button
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;
constexpr int ID_YES = 6;
constexpr int ID_NO = 7;

// Shows a modal message box owned by the application's active window, with
// `caption` as its title, and returns the button pressed (ID_OK, ID_YES,
// ID_NO or ID_CANCEL; closing a question without a button is No, or Cancel
// where there is one).
int AppMessageBox(const QString &text, const QString &caption, int flags);

// The application's report of an error that escaped an event handler: its
// text in a message box with the stop icon and the application's title.
void ReportApplicationError(const QString &message);

// Tests answer message boxes through this hook: while it is set, AppMessageBox
// calls it instead of showing a box and returns its result.
using MessageBoxHook = std::function<int(const QString &text, const QString &caption, int flags)>;
void SetMessageBoxHook(MessageBoxHook hook);

} // namespace platform
