#pragma once
#include "chat/files/KFPickedFolderViewController.h"

// The picker of the chat user's other files.
class KFPickedOtherViewController : public KFPickedFolderViewController {
    Q_OBJECT
public:
    explicit KFPickedOtherViewController(QObject* parent = nullptr);
};
