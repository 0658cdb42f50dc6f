#pragma once
#include <QImage>
#include <QString>

// What a tap on a chat picture carries to the picture viewer: the record's text and
// direction and the picture shown at the moment the cell was filled.
class MyTapGestureRecognizer {
public:
    QString picName;
    QString picType;
    QImage image;
    QString messageId;
};
