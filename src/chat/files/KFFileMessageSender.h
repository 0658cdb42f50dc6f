#pragma once
#include <QString>

// What the file pickers need of the chat room: sending one file message. The pickers find
// the room in their navigation stack as the screen that implements this.
class KFFileMessageSender {
public:
    virtual ~KFFileMessageSender() = default;
    // `size` is the size text of the row, `path` the file's path relative to Documents.
    virtual void sendFileMessageWithName(const QString& name, const QString& size,
                                         const QString& path) = 0;
    // A picked file that cannot be sent (ChatKit::kFileTooLarge or kFileMissing): the room
    // tells the user why.
    virtual void fileNotSent(const QString& reason) = 0;
};
