#pragma once
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <optional>

#include "kits/ChatKit.h"

// The chat kit's store as a reader sees it while the kit writes: never free to be held, so
// that its reads are made one by one, and a read that a test holds up at its list of
// changes (before it takes the list, or after) until the test lets it go on, as a worker
// held up by a loaded machine.
class HeldStoreReader : public ChatStoreReader {
public:
    enum class At { BeforeChanges, AfterChanges };

    explicit HeldStoreReader(const ChatKit* kit) : kit_(kit) {}
    HeldStoreReader(const HeldStoreReader&) = delete;
    HeldStoreReader& operator=(const HeldStoreReader&) = delete;
    ~HeldStoreReader() override { goOn(); }

    // The next read to come to `at` waits there until goOn().
    void holdNextReadAt(At at) {
        const QMutexLocker lock(&mutex_);
        holdAt_ = at;
    }
    // Whether a read waits.
    bool holdsARead() const {
        const QMutexLocker lock(&mutex_);
        return waiting_;
    }
    void goOn() {
        const QMutexLocker lock(&mutex_);
        waiting_ = false;
        moved_.wakeAll();
    }

    quint64 storeRevision() const override { return kit_->storeRevision(); }
    std::optional<QList<ChatMessageStore::Change>> changedSince(quint64 revision,
                                                                quint64* now) const override {
        waitIfHeldAt(At::BeforeChanges);
        auto changes = kit_->changedSince(revision, now);
        waitIfHeldAt(At::AfterChanges);
        return changes;
    }
    ChatMessageStore::Hold holdStoreIfFree() const override { return {}; }
    QList<ChatMessage> newestMessages(int count) const override {
        return kit_->newestMessages(count);
    }
    std::optional<ChatMessage> message(const QString& id) const override {
        return kit_->message(id);
    }
    std::optional<QList<ChatMessage>> messagesBefore(const QString& id, int count) const override {
        return kit_->messagesBefore(id, count);
    }
    std::optional<QList<ChatMessage>> messagesAfter(const QString& id, int count) const override {
        return kit_->messagesAfter(id, count);
    }

private:
    // A test that fails while a read waits lets it go on after a while, so that the room
    // that waits for its read can close.
    static constexpr int kLongestHoldMs = 20000;

    void waitIfHeldAt(At at) const {
        QMutexLocker lock(&mutex_);
        if (holdAt_ != at) return;
        holdAt_.reset();
        waiting_ = true;
        const QDeadlineTimer deadline(kLongestHoldMs);
        while (waiting_ && moved_.wait(&mutex_, deadline)) {
        }
        waiting_ = false;
    }

    const ChatKit* kit_;
    mutable QMutex mutex_;
    mutable QWaitCondition moved_;
    mutable std::optional<At> holdAt_;
    mutable bool waiting_ = false;
};
