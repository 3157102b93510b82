#pragma once

#include <QLoggingCategory>

// Messages of the help viewer ("quillary.help"): why F1 opened nothing when
// the CHM library or the help file is missing. Warnings are on, debug
// messages off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcHelp)
