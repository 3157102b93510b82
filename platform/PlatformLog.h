#pragma once

#include <QLoggingCategory>

// Messages of the platform layer ("quillary.platform"): what the desktop or
// the file system refused where the program goes on without telling the
// user. Warnings are on, debug messages off unless QT_LOGGING_RULES turns
// them on.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
