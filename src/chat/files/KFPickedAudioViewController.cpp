/*
 * Builds the folder picker over the user's Audio kind of files.
 */
#include "chat/files/KFPickedAudioViewController.h"

#include "chat/files/KFProfileManager.h"

KFPickedAudioViewController::KFPickedAudioViewController(QObject* parent)
    : KFPickedFolderViewController(KFProfileManager::Audio, parent) {}
