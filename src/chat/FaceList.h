#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The chat's faces: the face list "expressionImage.plist" (face code -> picture name
// "emoji_<n>.png") and the pictures of the "KFEmoticon" bundle. The emoji keyboard
// inserts the codes; the text cell and the room draw and measure them.
namespace FaceList {
// The face-code pattern of the chat's text: a colon, characters other than a colon, a colon.
inline const QString kPattern = QStringLiteral("\\:[^\\:]+\\:");
// The folder of the face pictures.
QString bundlePath();
// The face list in its key order, read from the resource on every call; empty when the
// list is missing or not a dictionary of texts.
QList<QPair<QString, QString>> entries();
// The picture file of a picture name ("emoji_7.png"), empty when there is none.
QString picturePath(const QString& pictureName);
// Face code -> picture file, for the rich-text label.
QHash<QString, QString> pictureTable();
}  // namespace FaceList
