/*
 * Builds the folder picker over the user's Doc kind files.
 */
#include "chat/files/KFPickedDocViewController.h"

#include "chat/files/KFProfileManager.h"

KFPickedDocViewController::KFPickedDocViewController(QObject* parent)
    : KFPickedFolderViewController(KFProfileManager::Doc, parent) {}
