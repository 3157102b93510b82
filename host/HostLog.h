#pragma once

#include <QLoggingCategory>

// Messages of the effect host ("quillary.host"): why a plug-in library or an
// effect's code file did not load. Warnings are on, debug messages off
// unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcHost)
