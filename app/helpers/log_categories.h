#pragma once

#include <QLoggingCategory>

// Diagnostic output of the application, one category per area. Never log a password, token or API key.
Q_DECLARE_LOGGING_CATEGORY(logStore)   // quillmere.store
Q_DECLARE_LOGGING_CATEGORY(logAuth)    // quillmere.auth
Q_DECLARE_LOGGING_CATEGORY(logState)   // quillmere.state
Q_DECLARE_LOGGING_CATEGORY(logLinks)   // quillmere.links
Q_DECLARE_LOGGING_CATEGORY(logStartup) // quillmere.startup
Q_DECLARE_LOGGING_CATEGORY(logUi)      // quillmere.ui
