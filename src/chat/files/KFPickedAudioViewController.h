#pragma once
#include "chat/files/KFPickedFolderViewController.h"

// The picker of the chat user's sound files.
class KFPickedAudioViewController : public KFPickedFolderViewController {
    Q_OBJECT
public:
    explicit KFPickedAudioViewController(QObject* parent = nullptr);
};
