#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <optional>

// Writes small stored files whole on a worker thread, one write after the other in the
// order asked, so that the GUI thread never waits for the disk. Until a file's newest write
// is done, reading the file through the queue gives the bytes that write will leave.
class FileWriteQueue : public QObject {
    Q_OBJECT
public:
    static FileWriteQueue& shared();
    // Deletes the queue once every write asked for is done.
    static void resetForTesting();
    ~FileWriteQueue() override;

    // Replaces the file with `bytes` (its folder is made when missing); a failed write is
    // logged with its reason and leaves the former file.
    void write(const QString& path, const QByteArray& bytes);
    // The file's bytes as the last write asked for leaves them, or as they are on disk; none
    // when the file is missing or unreadable.
    std::optional<QByteArray> read(const QString& path) const;
    // Whether every write asked for is done.
    bool isIdle() const { return pending_.isEmpty(); }

private:
    FileWriteQueue();

    QThreadPool worker_;
    // The bytes of the newest write of each file not yet done, with its number.
    struct Pending {
        quint64 number = 0;
        QByteArray bytes;
    };
    QHash<QString, Pending> pending_;
    quint64 nextNumber_ = 1;
};
