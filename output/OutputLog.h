#pragma once

#include <QLoggingCategory>

// Messages of the output commands ("quillary.output"): images an effect
// names that are skipped without a message (the program lacks them, or the
// name is no plain file name) and leftovers of an earlier preview that
// cannot be removed. Warnings are on, debug messages off unless
// QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcOutput)
