/*
 * Keeps a back end's files under one folder. read() takes a file's bytes and, when a check refuses
 * them, has keepAside() put the file aside behind an empty replacement. readJson(), shared by
 * readObject() and readArray(), builds on read(): it returns the parsed value, gives an empty
 * value for a refused file, and writes the caller's first value only when the file is missing.
 * Every write goes through the byte overload of write(), which takes the file's name only after
 * each step has succeeded.
 */
#include "backend/FileStore.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <type_traits>
#include <utility>

#include "backend/BackendLog.h"

Q_LOGGING_CATEGORY(lcBackend, "vantiro.backend")

namespace backend {

namespace {
// The JSON value of the file (see readObject()).
template <typename Value>
Value readJson(const FileStore& store, const QString& name, const std::function<Value()>& first) {
    // Chooses at compile time between object and array, both for the parse check and for the value
    // returned.
    constexpr bool kObject = std::is_same_v<Value, QJsonObject>;
    QJsonDocument document;
    const FileStore::Contents contents = store.read(
        name,
        [&document](const QByteArray& bytes) {
            QJsonParseError error{};
            // The parse is kept in the captured document, so a file that passes the check is not
            // parsed a second time.
            document = QJsonDocument::fromJson(bytes, &error);
            return error.error == QJsonParseError::NoError &&
                   (kObject ? document.isObject() : document.isArray());
        },
        QJsonDocument(Value()).toJson());
    if (contents.found == FileStore::Found::Read) {
        if constexpr (kObject)
            return document.object();
        else
            return document.array();
    }
    // A refused file never gets the first value, so demo data cannot take the place of a user's
    // damaged file.
    if (contents.found == FileStore::Found::Refused) return Value();
    const Value made = first();
    // The write's result is not checked; the first value is returned even when it could not be
    // saved.
    store.write(name, made);
    return made;
}

// Why the file could not be read, for ReadFailure.
std::string readFailureOf(const QFile& file) {
    return (file.fileName() + QStringLiteral(" cannot be read: ") + file.errorString())
        .toStdString();
}
}  // namespace

FileStore::FileStore(QString folder) : folder_(std::move(folder)) {}

QString FileStore::pathOf(const QString& name) const {
    // The name is joined as given, with no check of ".." or of a leading slash.
    return folder_ + '/' + name;
}

FileStore::Contents FileStore::read(const QString& name, const Check& check,
                                    const QByteArray& replacement) const {
    QFile file(pathOf(name));
    // A missing file gives the default Contents: Missing, with no bytes.
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) throw ReadFailure(readFailureOf(file));
    QByteArray bytes = file.readAll();
    // readAll() can stop early on an I/O error, so the file's error is checked after it.
    if (file.error() != QFileDevice::NoError) throw ReadFailure(readFailureOf(file));
    file.close();
    // With no check given, any bytes count as read.
    if (check && !check(bytes)) {
        keepAside(name, QStringLiteral("does not hold what it should (%1 bytes)").arg(bytes.size()),
                  replacement);
        return {Found::Refused, {}};
    }
    return {Found::Read, std::move(bytes)};
}

QJsonObject FileStore::readObject(const QString& name,
                                  const std::function<QJsonObject()>& first) const {
    return readJson(*this, name, first);
}

QJsonArray FileStore::readArray(const QString& name,
                                const std::function<QJsonArray()>& first) const {
    return readJson(*this, name, first);
}

bool FileStore::write(const QString& name, const QByteArray& bytes) const {
    const QString path = pathOf(name);
    // The result of mkpath() is not checked; a folder that cannot be made shows up as a failing
    // open().
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered, so that a write that fails fails here (a buffered one would fail only in
    // commit()'s flush, which does not keep commit() from renaming the torn file); synced
    // here, so that a disk that cannot keep the bytes says so before the name is taken.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.flush() &&
                         file.error() == QFileDevice::NoError && ::fsync(int(file.handle())) == 0 &&
                         file.commit();
    if (!written)
        qCWarning(lcBackend).noquote()
            << "not saved, the file stays as it was:" << path << file.errorString();
    return written;
}

bool FileStore::write(const QString& name, const QJsonObject& object) const {
    return write(name, QJsonDocument(object).toJson());
}

bool FileStore::write(const QString& name, const QJsonArray& array) const {
    return write(name, QJsonDocument(array).toJson());
}

bool FileStore::keepAside(const QString& name, const QString& reason,
                          const QByteArray& replacement) const {
    const QString path = pathOf(name);
    const QString aside =
        path + ".unreadable-" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // A second name for the file first, then the replacement over the first one: the file's
    // name never stands empty.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        // link() fails when the aside name already exists, for example for two refusals within the
        // same millisecond; the file is then left untouched.
        qCWarning(lcBackend).noquote()
            << path << reason << "- and it could not be kept aside as" << aside;
        return false;
    }
    if (!write(name, replacement)) {
        // Dropping the second name leaves the original file where it was, with only its own name.
        QFile::remove(aside);
        qCWarning(lcBackend).noquote()
            << path << reason << "- and it could not be replaced: it stays as it is";
        return false;
    }
    qCWarning(lcBackend).noquote()
        << path << reason << "- kept aside as" << aside << "and started anew empty";
    return true;
}

}  // namespace backend
