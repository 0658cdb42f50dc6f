#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// Files of the chat below the Documents folder, each named by its path relative to that
// folder. A relative path that would lead outside Documents names nothing.
class KFFileManager {
public:
    struct Attributes {
        qint64 size = 0;
        QDateTime creationDate;
        bool isFolder = false;
    };

    // The full path of `relativePath`, or an empty text when it would leave Documents.
    static QString fullPath(const QString& relativePath);
    // True only when the folder did not exist and was made (with its parents).
    static bool createFolder(const QString& relativePath);
    // Every path below the folder at any depth, relative to it; files and folders alike.
    // Nothing when the folder does not exist.
    static std::optional<QStringList> getFileNames(const QString& relativePath);
    static bool fileIsExsited(const QString& relativePath);
    // Size and creation date (the modification time where the file system keeps no birth
    // time), or nothing when the item is missing.
    static std::optional<Attributes> getFileAttributes(const QString& relativePath);
    // Writes the dictionary atomically as JSON; the full path, or an empty text on failure.
    static QString writeDictionary(const QJsonObject& dictionary, const QString& relativePath);
    // The dictionary kept there, or nothing when it is missing or not a dictionary.
    static std::optional<QJsonObject> readDictionary(const QString& relativePath);
};
