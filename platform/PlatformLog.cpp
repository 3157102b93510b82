/*
 * Defines lcPlatform; QtWarningMsg enables warnings and above by default.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "quillary.platform", QtWarningMsg)
