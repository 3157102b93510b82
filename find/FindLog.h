#pragma once

#include <QLoggingCategory>

// Messages of the effect search ("quillary.find"): a folder the search
// cannot watch for changes, so its index is only brought up to date when a
// search runs. Warnings are on, debug messages off unless QT_LOGGING_RULES
// turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcFind)
