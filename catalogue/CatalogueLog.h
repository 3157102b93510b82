#pragma once

#include <QLoggingCategory>

// Messages of the effect catalogue ("quillary.catalogue"): a catalogue file
// that cannot be read leaves its list empty without a message box. Warnings
// are on, debug messages off unless QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
