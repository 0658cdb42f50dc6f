#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "kits/ChatMessage.h"
#include "kits/ChatMessageStore.h"

// What a reader needs to follow the chat kit's store without reading it whole (see
// ChatMessageStore): its revision and the changes since one, the newest records, the record
// `id` and the newest `count` records before or after it (none when there is no record
// `id`). Every read may be made on any thread.
class ChatStoreReader {
public:
    ChatStoreReader() = default;
    ChatStoreReader(const ChatStoreReader&) = delete;
    ChatStoreReader& operator=(const ChatStoreReader&) = delete;
    virtual ~ChatStoreReader() = default;

    virtual quint64 storeRevision() const = 0;
    virtual std::optional<QList<ChatMessageStore::Change>> changedSince(quint64 revision,
                                                                        quint64* now) const = 0;
    // Holds the store for several reads on the calling thread, when it is free now.
    virtual ChatMessageStore::Hold holdStoreIfFree() const = 0;
    // Newest first, a long text left out.
    virtual QList<ChatMessage> newestMessages(int count) const = 0;
    virtual std::optional<ChatMessage> message(const QString& id) const = 0;
    virtual std::optional<QList<ChatMessage>> messagesBefore(const QString& id,
                                                             int count) const = 0;
    virtual std::optional<QList<ChatMessage>> messagesAfter(const QString& id, int count) const = 0;
    // A reader of the whole text of the record `id`, which the lists leave out of a long one
    // (textLeftOut); none when there is no such record. It may be called on any thread, also
    // after the reader that made it has gone.
    virtual std::function<std::optional<QString>()> textReader(const QString& id) const = 0;
};
