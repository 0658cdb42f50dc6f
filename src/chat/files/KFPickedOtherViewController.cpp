/*
 * Builds the folder picker over the user's Other kind of files.
 */
#include "chat/files/KFPickedOtherViewController.h"

#include "chat/files/KFProfileManager.h"

KFPickedOtherViewController::KFPickedOtherViewController(QObject* parent)
    : KFPickedFolderViewController(KFProfileManager::Other, parent) {}
