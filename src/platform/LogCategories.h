#pragma once
#include <QLoggingCategory>

// Every logging category of the app, declared once here; each is defined (with its name)
// in the one source of its library that owns it. None of them ever logs a secret.
// platform
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcDefaults)
Q_DECLARE_LOGGING_CATEGORY(lcFileWrites)
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
// kits
Q_DECLARE_LOGGING_CATEGORY(lcChat)
Q_DECLARE_LOGGING_CATEGORY(lcChatStore)
Q_DECLARE_LOGGING_CATEGORY(lcImageLoader)
Q_DECLARE_LOGGING_CATEGORY(lcPush)
// services
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcDownload)
// shell
Q_DECLARE_LOGGING_CATEGORY(lcTabs)
Q_DECLARE_LOGGING_CATEGORY(lcWebEngine)
// subsystems
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
Q_DECLARE_LOGGING_CATEGORY(lcDrafts)
Q_DECLARE_LOGGING_CATEGORY(lcInputRow)
Q_DECLARE_LOGGING_CATEGORY(lcMaterials)
Q_DECLARE_LOGGING_CATEGORY(lcPicker)
Q_DECLARE_LOGGING_CATEGORY(lcPicture)
Q_DECLARE_LOGGING_CATEGORY(lcRegistration)
Q_DECLARE_LOGGING_CATEGORY(lcTaskDetail)
Q_DECLARE_LOGGING_CATEGORY(lcVoice)
Q_DECLARE_LOGGING_CATEGORY(lcWizard)
