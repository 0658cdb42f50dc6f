#pragma once
#include <QList>
#include <QRecursiveMutex>
#include <QString>
#include <deque>
#include <mutex>
#include <optional>

#include "kits/ChatMessage.h"

struct sqlite3;

// The chat kit's message store: one SQLite file per signed-in user. Every operation may be
// called from any thread; one lock serialises them. A file held locked by another process
// is waited for (the busy time-out) and otherwise left as it is; only a damaged file (one
// SQLite finds damaged, or whose long texts are not all where its records left them) is
// moved aside (".corrupt", then ".corrupt-2" ..., each under a new number; the newest three
// are kept) and a new, empty store takes its place.
class ChatMessageStore {
public:
    static constexpr int kBusyTimeoutMs = 5000;

    explicit ChatMessageStore(int busyTimeoutMs = kBusyTimeoutMs) : busyTimeoutMs_(busyTimeoutMs) {}
    ~ChatMessageStore();
    ChatMessageStore(const ChatMessageStore&) = delete;
    ChatMessageStore& operator=(const ChatMessageStore&) = delete;

    // Opens (or creates) the store at `path`, closing any other first. The user's own
    // messages still marked as being sent (a send that the process did not live to end)
    // become failed ("1"), so that they can be sent again, and received files still marked
    // as downloading (a download the process did not live to end) not downloaded ("1"), so
    // that they can be downloaded again; records of a store written
    // before texts had their lengths and hashes kept take them (read once, here). On failure the
    // store stays closed and `error` tells why.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const;

    // The newest `count` records, newest first (in the order they were stored); none for a
    // count of 0 or less or a closed store. The lists (this one, olderThan and newerThan)
    // leave the text of a text message of more than 256 Ki UTF-16 units out of its record
    // (textLeftOut), so that a page is read in the same short time whatever its texts;
    // find and textOf read it whole.
    QList<ChatMessage> newest(int count) const;
    std::optional<ChatMessage> find(const QString& id) const;
    std::optional<QString> textOf(const QString& id) const;
    int count() const;

    // Stores a new record; its id must be new. Returns whether it was stored.
    bool insert(const ChatMessage& message);
    // Replaces the fields of the record with the same id (the text too, unless it was left
    // out of the record).
    bool update(const ChatMessage& message);
    bool setSendStatus(const QString& id, const QString& status);
    bool remove(const QString& id);

    // One change of a record: a new one, or one changed or removed.
    struct Change {
        QString id;
        bool inserted = false;
        bool operator==(const Change&) const = default;
    };
    // Every change made through the store raises its revision by one. changedSince tells
    // the changes after `revision`, oldest first (an id may repeat), and sets `now` to the
    // current revision; none when those changes are no longer known (the store was opened
    // or closed since, or too many changes passed).
    quint64 revision() const;
    std::optional<QList<Change>> changedSince(quint64 revision, quint64* now) const;
    // Holds the store for one reader across several reads on its thread, so that no write
    // comes between them; held() tells whether it could be had without waiting.
    class Hold {
    public:
        // A hold of no store: its reads are made one by one.
        Hold() = default;
        explicit Hold(const ChatMessageStore& store) : lock_(store.mutex_, std::try_to_lock) {}
        bool held() const { return lock_.owns_lock(); }

    private:
        std::unique_lock<QRecursiveMutex> lock_;
    };
    // The newest `count` records stored before (or after) the record `id`, newest first;
    // none when there is no record `id`.
    std::optional<QList<ChatMessage>> olderThan(const QString& id, int count) const;
    std::optional<QList<ChatMessage>> newerThan(const QString& id, int count) const;

private:
    enum class Opening { Opened, Damaged, Failed };
    Opening openFile(const QString& path, QString* error);
    // Called with the lock held.
    void noteChange(const QString& id, bool inserted = false);
    void forgetChanges();
    std::optional<QList<ChatMessage>> around(const QString& id, int count, bool older) const;

    const int busyTimeoutMs_;
    mutable QRecursiveMutex mutex_;
    sqlite3* db_ = nullptr;
    QString path_;
    // The ids of the latest changes; the oldest of them raised the revision to
    // revision_ - changes_.size() + 1.
    std::deque<Change> changes_;
    quint64 revision_ = 0;
    // Changes up to this revision are not in changes_.
    quint64 forgotten_ = 0;
};
