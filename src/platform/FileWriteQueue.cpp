#include "platform/FileWriteQueue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/LogCategories.h"
#include "platform/SingleInstance.h"
#include "platform/WaitAtQuit.h"
#include "platform/WholeFile.h"

FileWriteQueue& FileWriteQueue::shared() {
    return *SingleInstance<FileWriteQueue>::get([] { return onMainThread(new FileWriteQueue()); });
}

void FileWriteQueue::resetForTesting() {
    SingleInstance<FileWriteQueue>::reset();
}

FileWriteQueue::FileWriteQueue() {
    // One thread: writes run in the order asked, so an older one never lands last.
    worker_.setMaxThreadCount(1);
    // Every write asked for is on the disk before the app ends.
    finishAtQuit(&worker_);
}

FileWriteQueue::~FileWriteQueue() {
    worker_.waitForDone();
}

void FileWriteQueue::write(const QString& path, const QByteArray& bytes) {
    const quint64 number = nextNumber_++;
    pending_.insert(path, {number, bytes});
    worker_.start([this, path, bytes, number] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeWholeFile(path, bytes)) qCWarning(lcPlatform) << "not written:" << path;
        // The queue outlives its worker (its destructor waits for it); an event posted to it
        // is dropped if it is deleted first.
        QMetaObject::invokeMethod(
            this,
            [this, path, number] {
                if (pending_.value(path).number == number) pending_.remove(path);
            },
            Qt::QueuedConnection);
    });
}

std::optional<QByteArray> FileWriteQueue::read(const QString& path) const {
    const auto pending = pending_.constFind(path);
    if (pending != pending_.cend()) return pending->bytes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError) return std::nullopt;
    return bytes;
}
