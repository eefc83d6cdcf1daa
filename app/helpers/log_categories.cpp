#include "helpers/log_categories.h"

// Defines the six categories declared in the header, each under its dotted quillmere name.
Q_LOGGING_CATEGORY(logStore, "quillmere.store")
Q_LOGGING_CATEGORY(logAuth, "quillmere.auth")
Q_LOGGING_CATEGORY(logState, "quillmere.state")
Q_LOGGING_CATEGORY(logLinks, "quillmere.links")
Q_LOGGING_CATEGORY(logStartup, "quillmere.startup")
Q_LOGGING_CATEGORY(logUi, "quillmere.ui")
