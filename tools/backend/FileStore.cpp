#include "backend/FileStore.h"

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
    constexpr bool kObject = std::is_same_v<Value, QJsonObject>;
    QJsonDocument document;
    const FileStore::Contents contents = store.read(name, [&document](const QByteArray& bytes) {
        QJsonParseError error{};
        document = QJsonDocument::fromJson(bytes, &error);
        return error.error == QJsonParseError::NoError &&
               (kObject ? document.isObject() : document.isArray());
    });
    if (contents.found == FileStore::Found::Read) {
        if constexpr (kObject)
            return document.object();
        else
            return document.array();
    }
    const Value made = contents.found == FileStore::Found::Missing ? first() : Value();
    // A file that could not be moved aside stays as it is, for a person to look at.
    if (!QFileInfo::exists(store.pathOf(name))) store.write(name, made);
    return made;
}
}  // namespace

FileStore::FileStore(QString folder) : folder_(std::move(folder)) {}

QString FileStore::pathOf(const QString& name) const {
    return folder_ + '/' + name;
}

FileStore::Contents FileStore::read(const QString& name, const Check& check) const {
    QFile file(pathOf(name));
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        keepAside(name, QStringLiteral("cannot be read: ") + file.errorString());
        return {Found::KeptAside, {}};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        keepAside(name, QStringLiteral("cannot be read: ") + file.errorString());
        return {Found::KeptAside, {}};
    }
    file.close();
    if (check && !check(bytes)) {
        keepAside(name,
                  QStringLiteral("does not hold what it should (%1 bytes)").arg(bytes.size()));
        return {Found::KeptAside, {}};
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // commit() flushes the temporary file to the disk before it takes the name.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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

bool FileStore::keepAside(const QString& name, const QString& reason) const {
    const QString path = pathOf(name);
    const QString aside =
        path + ".unreadable-" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const bool moved = QFile::rename(path, aside);
    if (moved)
        qCWarning(lcBackend).noquote()
            << path << reason << "- kept aside as" << aside << "and started anew empty";
    else
        qCWarning(lcBackend).noquote()
            << path << reason << "- and it could not be kept aside as" << aside;
    return moved;
}

}  // namespace backend
