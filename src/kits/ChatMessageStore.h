#pragma once
#include <QList>
#include <QMutex>
#include <QString>
#include <optional>

#include "kits/ChatMessage.h"

struct sqlite3;

// The chat kit's message store: one SQLite file per signed-in user. Every operation may be
// called from any thread; one lock serialises them. A file that is not a readable store is
// moved aside (".corrupt") and a new, empty store takes its place.
class ChatMessageStore {
public:
    ChatMessageStore() = default;
    ~ChatMessageStore();
    ChatMessageStore(const ChatMessageStore&) = delete;
    ChatMessageStore& operator=(const ChatMessageStore&) = delete;

    // Opens (or creates) the store at `path`, closing any other first. On failure the
    // store stays closed and `error` tells why.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const;

    // The newest `count` records, newest first (in the order they were stored); none for a
    // count of 0 or less or a closed store.
    QList<ChatMessage> newest(int count) const;
    std::optional<ChatMessage> find(const QString& id) const;
    int count() const;

    // Stores a new record; its id must be new. Returns whether it was stored.
    bool insert(const ChatMessage& message);
    // Replaces the fields of the record with the same id.
    bool update(const ChatMessage& message);
    bool setSendStatus(const QString& id, const QString& status);
    bool remove(const QString& id);

private:
    bool openFile(const QString& path, QString* error);

    mutable QMutex mutex_;
    sqlite3* db_ = nullptr;
    QString path_;
};
