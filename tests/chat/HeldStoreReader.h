#pragma once
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <memory>
#include <optional>

#include "kits/ChatKit.h"

// The chat kit's store as a reader sees it while the kit writes: never free to be held, so
// that its reads are made one by one, and a read that a test holds up at its list of
// changes (before it takes the list, or after) or at the whole text of a record until the
// test lets it go on, as a worker held up by a loaded machine.
class HeldStoreReader : public ChatStoreReader {
public:
    enum class At { BeforeChanges, AfterChanges, WholeText };

    explicit HeldStoreReader(const ChatKit* kit) : kit_(kit) {}
    HeldStoreReader(const HeldStoreReader&) = delete;
    HeldStoreReader& operator=(const HeldStoreReader&) = delete;
    ~HeldStoreReader() override { goOn(); }

    // The next read to come to `at` waits there until goOn().
    void holdNextReadAt(At at) {
        const QMutexLocker lock(&hold_->mutex);
        hold_->at = at;
    }
    // Whether a read waits.
    bool holdsARead() const {
        const QMutexLocker lock(&hold_->mutex);
        return hold_->waiting;
    }
    void goOn() {
        const QMutexLocker lock(&hold_->mutex);
        hold_->waiting = false;
        hold_->moved.wakeAll();
    }

    quint64 storeRevision() const override { return kit_->storeRevision(); }
    std::optional<QList<ChatMessageStore::Change>> changedSince(quint64 revision,
                                                                quint64* now) const override {
        hold_->waitIfHeldAt(At::BeforeChanges);
        auto changes = kit_->changedSince(revision, now);
        hold_->waitIfHeldAt(At::AfterChanges);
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
    // Like the kit's, it may be called after this reader has gone.
    std::function<std::optional<QString>()> textReader(const QString& id) const override {
        return [hold = hold_, read = kit_->textReader(id)] {
            hold->waitIfHeldAt(At::WholeText);
            return read();
        };
    }

private:
    struct Hold {
        // A test that fails while a read waits lets it go on after a while, so that the room
        // that waits for its read can close.
        static constexpr int kLongestHoldMs = 20000;

        void waitIfHeldAt(At here) {
            QMutexLocker lock(&mutex);
            if (at != here) return;
            at.reset();
            waiting = true;
            const QDeadlineTimer deadline(kLongestHoldMs);
            while (waiting && moved.wait(&mutex, deadline)) {
            }
            waiting = false;
        }

        QMutex mutex;
        QWaitCondition moved;
        std::optional<At> at;
        bool waiting = false;
    };

    const ChatKit* kit_;
    const std::shared_ptr<Hold> hold_ = std::make_shared<Hold>();
};
