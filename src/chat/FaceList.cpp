/*
 * Reads the face list resource as a JSON object of face code to picture name and finds each
 * picture's file in the face bundle, trying an .svg before a .png of the same base name.
 * pictureTable builds the code-to-file map on its first call and returns that copy on every later
 * call.
 */
#include "chat/FaceList.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace FaceList {
QString bundlePath() {
    return QStringLiteral(":/KFEmoticon");
}

QList<QPair<QString, QString>> entries() {
    QList<QPair<QString, QString>> list;
    QFile file(QStringLiteral(":/expressionImage.plist"));
    if (!file.open(QIODevice::ReadOnly)) return list;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    // Values that are not texts are skipped; a document that is not an object yields an empty
    // object, so an empty list.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.value().isString()) list.append({it.key(), it.value().toString()});
    return list;
}

QString picturePath(const QString& pictureName) {
    // The extension is dropped: "emoji_7.png" gives "emoji_7", so "emoji_7.svg" wins over
    // "emoji_7.png".
    const QString base = QFileInfo(pictureName).completeBaseName();
    if (base.isEmpty()) return QString();
    for (const char* extension : {".svg", ".png"}) {
        QString path = bundlePath() + "/" + base + extension;
        if (QFile::exists(path)) return path;
    }
    return QString();
}

QHash<QString, QString> pictureTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> faces;
        for (const auto& [code, picture] : entries()) {
            const QString path = picturePath(picture);
            // A code whose picture has no file is left out of the table.
            if (!path.isEmpty()) faces.insert(code, path);
        }
        return faces;
    }();
    return table;
}
}  // namespace FaceList
