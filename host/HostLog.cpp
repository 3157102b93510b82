/*
 * Defines the host log category, showing warnings and above by default.
 */
#include "host/HostLog.h"

Q_LOGGING_CATEGORY(lcHost, "quillary.host", QtWarningMsg)
