#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>

namespace backend {

// The files a back end keeps in its data folder, every one of them read and written here.
//
// Whole or not at all: a write goes to a temporary file beside the file, is flushed to the
// disk and only then takes the file's name (QSaveFile), so a kill, a crash or a full disk
// in the middle of a write leaves the file as it was before it. A write that fails says so
// (false) and changes nothing.
//
// Never demo data over a user's own: a file that is there but cannot be read, or is not what
// it should hold (a JSON object or array that does not parse), is not taken for missing. It
// is kept aside, renamed next to it to "<name>.unreadable-<yyyyMMdd-HHmmss-zzz>", reported on
// the log category "vantiro.backend" (BackendLog.h; the standard error by default), and the
// reader goes on from an empty value, which takes the file's place (a file that could not be
// moved is left as it is). A reader's first value (the demo world's) is made only where the
// file never was.
//
// Names are relative to the folder ("wallet.json", "storage/tk-image/upload/a.jpg") and are
// the caller's to check when they come from outside; folders are made as needed. Files and
// folders get the program's umask (the dev back end's: the owner's alone).
//
// A store is a light value: make one where a file is read or written, e.g.
//   const backend::FileStore files(dataDir);
//   QJsonObject states = files.readObject("chat-states.json", [] { return QJsonObject(); });
//   states.insert(userId, state);
//   if (!files.write("chat-states.json", states)) ...  // not saved, the old file stands
// A read, change and write of one file is whole as long as one thread does it at a time
// (the back ends answer on their one event loop).
class FileStore {
public:
    explicit FileStore(QString folder);

    // What read() found.
    enum class Found {
        Missing,    // no file of the name
        Read,       // the bytes of the file
        KeptAside,  // a file that could not be read or was refused: kept aside and reported
    };
    struct Contents {
        Found found = Found::Missing;
        QByteArray bytes;
    };
    // Decides whether the bytes of a file are what it should hold.
    using Check = std::function<bool(const QByteArray&)>;

    // The file's bytes; a file there that cannot be read, or that `check` refuses (when
    // given), is kept aside first.
    Contents read(const QString& name, const Check& check = {}) const;
    // The JSON object of the file: `first()` written and returned when there is no file; an
    // empty object written and returned when the file was kept aside.
    QJsonObject readObject(const QString& name, const std::function<QJsonObject()>& first) const;
    // The same for a JSON array.
    QJsonArray readArray(const QString& name, const std::function<QJsonArray()>& first) const;

    // Writes the file whole, or leaves it as it was and returns false.
    bool write(const QString& name, const QByteArray& bytes) const;
    bool write(const QString& name, const QJsonObject& object) const;
    bool write(const QString& name, const QJsonArray& array) const;

    // Renames the file next to it (see above) and reports it with `reason`; false when it
    // could not be moved (it is reported all the same).
    bool keepAside(const QString& name, const QString& reason) const;

    // The file's path.
    QString pathOf(const QString& name) const;

private:
    QString folder_;
};

}  // namespace backend
