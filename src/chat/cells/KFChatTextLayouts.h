#pragma once
#include <QCache>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "kits/ChatMessage.h"

class ChatStoreReader;
struct LaidOutText;

// Chat texts laid out once per record: the room measures their rows by it and the text
// cells draw it as it is, however often a cell shows the record again. A long text is
// always laid out on one of the app's worker threads, so that a text of megabytes never
// holds the GUI thread; shorter ones the room lays out on a worker in a burst of arrivals,
// and any other is laid out here when it is first asked for. Used on the GUI thread.
class KFChatTextLayouts : public QObject {
    Q_OBJECT
public:
    static KFChatTextLayouts& shared();
    static void resetForTesting();

    // Whether a record's text is laid out on a worker whenever it is asked for.
    static bool isLong(const ChatMessage& message);
    // The record's text laid out as the text cell shows it now (its width on the main
    // screen, its font): a shorter text kept for the record, or laid out now and kept; a
    // long one once a worker has laid it out (none before).
    std::shared_ptr<const LaidOutText> textOf(const ChatMessage& message);
    // The same, with a long text neither laid out nor under way given to a worker to lay
    // out (reading it first from `store` when the store left it out of the record); `ready`
    // tells when it is done.
    std::shared_ptr<const LaidOutText> textOf(const ChatMessage& message,
                                              const ChatStoreReader& store);
    // Keeps a shorter text laid out for the record.
    void keep(const ChatMessage& message, std::shared_ptr<const LaidOutText> text);

signals:
    void ready(const QString& messageId);

private:
    KFChatTextLayouts() = default;
    // A long text kept laid out, moved to the front of those kept; none when it is not.
    std::shared_ptr<const LaidOutText> keptLong(const ChatMessage& message);
    void layOutLong(const ChatMessage& message, const ChatStoreReader& store);

    // A record's text laid out, known by the record's id and the key of its text.
    struct Kept {
        QString messageId;
        ChatMessage::TextKey key;
        std::shared_ptr<const LaidOutText> text;
        bool isOf(const ChatMessage& message) const {
            return messageId == message.id && key == message.textKey();
        }
    };
    // The latest laid out long texts, newest first.
    QList<Kept> kept_;
    QSet<QString> working_;
    // Shorter texts laid out, by record id, the least lately used leaving first.
    QCache<QString, Kept> shorter_;
};
