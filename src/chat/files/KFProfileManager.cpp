/*
 * Keeps each chat user's files in a folder named after the user, with one subfolder per kind of
 * file, and remembers the last user in a small dictionary file. Until loadProfile has written a
 * last user, currentUser is empty, getFilesAttributes gives no files and checkFileExtension gives
 * a bare name. kindOfName sorts names by extension, and sizeText formats byte counts for rows and
 * for sent messages.
 */
#include "chat/files/KFProfileManager.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>

#include "chat/files/KFFileManager.h"
#include "platform/SafePath.h"
#include "platform/SingleInstance.h"
#include "services/FileDownloadTool.h"

namespace {
const char* kLastLoginFile = "lastlogin.plist";
const char* kProfilesFile = "profiles.plist";
const char* kLastLoginName = "LASTLOGIN_NAME";

// kindFolder indexes this array by kind, so its order must match the Kind values; kindOfName's
// lists follow the same order from Doc to Video.
const char* kKindFolders[] = {"Doc", "Image", "Audio", "Video", "Other"};

QString kindFolder(const QString& user, int kind) {
    return user + '/' + kKindFolders[kind];
}
}  // namespace

KFProfileManager& KFProfileManager::sharedInstance() {
    return *SingleInstance<KFProfileManager>::get([] { return new KFProfileManager(); });
}

void KFProfileManager::resetForTesting() {
    SingleInstance<KFProfileManager>::reset();
}

// Returns true in every case. The two dictionary files are created empty only when the profiles
// file is missing. A user not listed in that file gets its folder and subfolders created, and the
// user then becomes the last login.
bool KFProfileManager::loadProfile(const QString& name) {
    if (!KFFileManager::fileIsExsited(kProfilesFile)) {
        KFFileManager::writeDictionary(QJsonObject(), kProfilesFile);
        KFFileManager::writeDictionary(QJsonObject(), kLastLoginFile);
    }
    const QString user = SafePath::component(name);
    const QJsonObject profiles =
        KFFileManager::readDictionary(kProfilesFile).value_or(QJsonObject());
    if (!profiles.contains(user)) {
        KFFileManager::createFolder(user);
        for (const char* folder : {"Doc", "Audio", "Image", "Video", "Other", "SendVideo"})
            KFFileManager::createFolder(user + '/' + folder);
    }
    KFFileManager::writeDictionary(QJsonObject{{kLastLoginName, user}}, kLastLoginFile);
    return true;
}

QString KFProfileManager::currentUser() const {
    const auto lastLogin = KFFileManager::readDictionary(kLastLoginFile);
    if (!lastLogin) return {};
    const QJsonValue name = lastLogin->value(kLastLoginName);
    if (!name.isString() || name.toString().isEmpty()) return {};
    // A name written by hand is still one folder inside Documents.
    return SafePath::component(name.toString());
}

QList<KFFileModel> KFProfileManager::getFilesAttributes(int kind) const {
    QList<KFFileModel> files;
    const QString user = currentUser();
    if (user.isEmpty() || kind < Doc || kind > Other) return files;
    const QString folder = kindFolder(user, kind);
    const QStringList names = KFFileManager::getFileNames(folder).value_or(QStringList());
    for (const QString& name : names) {
        const QString path = folder + '/' + name;
        const auto attributes = KFFileManager::getFileAttributes(path);
        // Subfolders are skipped; an entry whose attributes cannot be read is still listed, with
        // an empty date and "0 KB".
        if (attributes && attributes->isFolder) continue;
        KFFileModel model;
        model.fileName = name;
        model.fileDate = attributes ? QLocale().toString(attributes->creationDate.toLocalTime(),
                                                         QStringLiteral("MM-dd HH:mm"))
                                    : QString();
        model.fileSize = sizeText(attributes ? attributes->size : 0);
        model.filePath = path;
        files.append(model);
    }
    return files;
}

// Gives the path where a file of this name belongs, so "song.mp3" goes under the user's Audio
// folder; with no current user, only the fitted name comes back.
QString KFProfileManager::checkFileExtension(const QString& name) const {
    // The name is written through a temporary file beside it: both must fit the file system.
    QString safe =
        SafePath::fittedApart(SafePath::component(name), FileDownloadTool::kMaxNameBytes);
    const QString user = currentUser();
    if (user.isEmpty()) return safe;
    return kindFolder(user, kindOfName(safe)) + '/' + safe;
}

KFProfileManager::Kind KFProfileManager::kindOfName(const QString& name) {
    static const QStringList kinds[] = {
        {"doc", "docx", "ppt", "pptx", "xls", "xlsx", "xml", "wps", "txt", "html", "htm", "pps",
         "text"},
        {"png", "gif", "jpg", "jpeg", "bmp"},
        {"mp3", "wav", "m4a", "wma", "caf"},
        {"avi", "mov", "mp4", "mkv", "rmvb", "wmv"},
    };
    const QString last = name.section('/', -1);
    const qsizetype dot = last.lastIndexOf('.');
    const QString extension = dot < 0 ? QString() : last.mid(dot + 1).toLower();
    // Only the extension after the last dot of the last path part counts, in lower case:
    // "x/Clip.MOV" is Video, and a name with no dot or an unlisted extension is Other.
    for (int kind = Doc; kind <= Video; ++kind)
        if (kinds[kind].contains(extension)) return Kind(kind);
    return Other;
}

// Cut divides in whole numbers: 1,572,864 bytes give "1 MB", 500 bytes give "1 KB" and 0 gives "0
// KB". The rounded form works in float: 1,800 bytes give "2 KB", 300 bytes give "1 KB" and
// 5,000,000 bytes give "5 MB".
QString KFProfileManager::sizeText(qint64 bytes, Whole whole) {
    constexpr qint64 kMiB = 1024 * 1024;
    if (whole == Whole::Cut) {
        if (bytes >= kMiB) return QString("%1 MB").arg(bytes / kMiB);
        return QString("%1 KB").arg(bytes > 0 ? std::max<qint64>(bytes / 1024, 1) : 0);
    }
    const float size = float(bytes);
    if (size < 1048576.0f) {
        // Below half a kilobyte the rounded number would say the file is empty.
        const float kilobytes = bytes > 0 ? std::max(size / 1024.0f, 1.0f) : 0.0f;
        return QString::asprintf("%.f KB", double(kilobytes));
    }
    return QString::asprintf("%.f MB", double(size / 1024.0f / 1024.0f));
}
