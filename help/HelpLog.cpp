/*
 * Defines the help log category, with warnings and above enabled by default.
 */
#include "help/HelpLog.h"

Q_LOGGING_CATEGORY(lcHelp, "quillary.help", QtWarningMsg)
