/*
 * Defines lcFind, which shows warnings and above unless logging rules say otherwise.
 */
#include "find/FindLog.h"

Q_LOGGING_CATEGORY(lcFind, "quillary.find", QtWarningMsg)
