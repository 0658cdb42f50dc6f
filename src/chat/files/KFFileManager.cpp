/*
 * Maps chat file names, given relative to Documents, to full paths and does the folder, listing,
 * attribute and JSON-dictionary work on them. Each call goes through fullPath first and fails
 * softly (false, nothing or an empty text) when the name is refused.
 */
#include "chat/files/KFFileManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include "platform/Home.h"

namespace {
constexpr qint64 kMaxDictionaryBytes = 1024 * 1024;
}

QString KFFileManager::fullPath(const QString& relativePath) {
    const QString documents = QDir::cleanPath(Home::documents());
    // A NUL character is refused outright.
    if (relativePath.contains(QChar(0))) return {};
    const QString path = QDir::cleanPath(documents + '/' + relativePath);
    // cleanPath resolves "..": with Documents at /d, "a/../../x" becomes /x and is refused. An
    // empty name gives /d itself, which also fails the test, so no call ever names Documents
    // itself.
    return path.startsWith(documents + '/') ? path : QString();
}

bool KFFileManager::createFolder(const QString& relativePath) {
    const QString path = fullPath(relativePath);
    if (path.isEmpty() || QFileInfo::exists(path)) return false;
    if (!QDir().mkpath(path)) return false;
    // Only the named folder gets owner-only rights; parents made by mkpath keep the defaults.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

std::optional<QStringList> KFFileManager::getFileNames(const QString& relativePath) {
    const QString path = fullPath(relativePath);
    if (path.isEmpty() || !QFileInfo(path).isDir()) return std::nullopt;
    QStringList names;
    const QDir folder(path);
    // Without FollowSymlinks, a linked folder is listed but not entered.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names.append(folder.relativeFilePath(it.next()));
    return names;
}

bool KFFileManager::fileIsExsited(const QString& relativePath) {
    const QString path = fullPath(relativePath);
    return !path.isEmpty() && QFileInfo::exists(path);
}

std::optional<KFFileManager::Attributes> KFFileManager::getFileAttributes(
    const QString& relativePath) {
    const QString path = fullPath(relativePath);
    if (path.isEmpty()) return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    Attributes attributes;
    attributes.isFolder = info.isDir();
    // Folders report size 0 instead of a file-system value.
    attributes.size = info.isDir() ? 0 : info.size();
    attributes.creationDate = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    return attributes;
}

QString KFFileManager::writeDictionary(const QJsonObject& dictionary, const QString& relativePath) {
    const QString path = fullPath(relativePath);
    if (path.isEmpty()) return {};
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit renames it, so a failed write leaves any
    // earlier file untouched.
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QJsonDocument(dictionary).toJson());
    return file.commit() ? path : QString();
}

std::optional<QJsonObject> KFFileManager::readDictionary(const QString& relativePath) {
    const QString path = fullPath(relativePath);
    QFile file(path);
    // Files over 1 MiB are refused before anything is read.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxDictionaryBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Invalid JSON and a top-level array both give nothing.
    if (!document.isObject()) return std::nullopt;
    return document.object();
}
