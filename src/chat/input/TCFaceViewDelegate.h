#pragma once
#include <QString>

// What a page of the emoji keyboard reports: a face (its code text, empty when the face
// list has none for it) or the delete key.
class TCFaceViewDelegate {
public:
    virtual ~TCFaceViewDelegate() = default;
    virtual void didSelecteFace(const QString& face, bool andIsSelecteDelete) = 0;
};
