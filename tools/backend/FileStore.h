#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <stdexcept>

namespace backend {

// A file that is there but could not be opened or read (no descriptor left, an I/O error).
// That is no damage: the file stays as it is. Every read of the store throws it; the HTTP
// server answers the request it came with a server error (see Server).
class ReadFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The files a back end keeps in its data folder, every one of them read and written here.
//
// Whole or not at all: a write goes to a temporary file beside the file, each of its steps
// checked (every byte written, flushed, synced to the disk), and only then takes the file's
// name (QSaveFile), so a kill, a crash or a full disk in the middle of a write leaves the
// file as it was before it. A write that fails says so (false) and changes nothing.
//
// A read that fails is no damage: a file that is there but cannot be opened or read is left
// as it is, and the read throws ReadFailure.
//
// Never demo data over a user's own: a file that reads but is not what it should hold (a
// JSON object or array that does not parse) is not taken for missing. It is kept aside
// next to it as "<name>.unreadable-<yyyyMMdd-HHmmss-zzz>", reported on the log
// category "vantiro.backend" (BackendLog.h; the standard error by default), and the reader
// goes on from an empty value, which takes the file's place (a file that could not be kept
// aside or replaced is left as it is). A reader's first value (the demo world's) is made only
// where the file never was.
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
        Missing,  // no file of the name
        Read,     // the bytes of the file
        Refused,  // a file that `check` refused: reported, and kept aside where it could be
    };
    struct Contents {
        Found found = Found::Missing;
        QByteArray bytes;
    };
    // Decides whether the bytes of a file are what it should hold.
    using Check = std::function<bool(const QByteArray&)>;

    // The file's bytes. A file that `check` refuses (when given) is kept aside with
    // `replacement` in its place (see keepAside()), and no bytes are returned. Throws
    // ReadFailure for a file there that cannot be opened or read.
    Contents read(const QString& name, const Check& check = {},
                  const QByteArray& replacement = {}) const;
    // The JSON object of the file: `first()` written and returned when there is no file; an
    // empty object returned when the file was refused (and kept aside where it could be). Throws
    // ReadFailure as read() does.
    QJsonObject readObject(const QString& name, const std::function<QJsonObject()>& first) const;
    // The same for a JSON array.
    QJsonArray readArray(const QString& name, const std::function<QJsonArray()>& first) const;

    // Writes the file whole, or leaves it as it was and returns false.
    bool write(const QString& name, const QByteArray& bytes) const;
    bool write(const QString& name, const QJsonObject& object) const;
    bool write(const QString& name, const QJsonArray& array) const;

    // Keeps the file next to it under a new name (see above), writes `replacement` in its
    // place and reports it with `reason`. False, with the file left where it was, when it
    // could not be kept or replaced (it is reported all the same): a file is never missing
    // for having been kept aside, so the first value of a reader never takes its place.
    bool keepAside(const QString& name, const QString& reason, const QByteArray& replacement) const;

    // The file's path.
    QString pathOf(const QString& name) const;

private:
    QString folder_;
};

}  // namespace backend
