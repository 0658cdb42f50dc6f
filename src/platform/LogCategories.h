#pragma once
#include <QLoggingCategory>

// Every logging category of the app, declared once here: one for each library, defined
// (with its name) in one source of the library that owns it. The media engine's loading
// has "vantiro.media" of its own. None of them ever logs a secret.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
Q_DECLARE_LOGGING_CATEGORY(lcKits)
// services: the request tool, the senders and the downloads
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
// subsystems
Q_DECLARE_LOGGING_CATEGORY(lcCases)
Q_DECLARE_LOGGING_CATEGORY(lcChat)
Q_DECLARE_LOGGING_CATEGORY(lcRegistration)
Q_DECLARE_LOGGING_CATEGORY(lcTaskDetail)
