#pragma once
#include "chat/files/KFPickedFolderViewController.h"

// The picker of the chat user's documents.
class KFPickedDocViewController : public KFPickedFolderViewController {
    Q_OBJECT
public:
    explicit KFPickedDocViewController(QObject* parent = nullptr);
};
