/*
 * Defines the output log category, showing warnings and above by default.
 */
#include "output/OutputLog.h"

Q_LOGGING_CATEGORY(lcOutput, "quillary.output", QtWarningMsg)
