#pragma once
#include <QString>

// What the emoji keyboard reports to the chat room: a face to append, or the delete key.
class TCMessageManagerFaceViewDelegate {
public:
    virtual ~TCMessageManagerFaceViewDelegate() = default;
    virtual void SendTheFaceStr(const QString& faceStr, bool isDelete) = 0;
};
