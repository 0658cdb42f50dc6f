#pragma once
#include <QCache>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "kits/ChatMessage.h"

struct LaidOutText;

// Chat texts laid out once per record: the room measures their rows by it and the text
// cells draw it as it is, however often a cell shows the record again. A long text is
// always laid out on a worker, so that a text of megabytes never holds the GUI thread;
// shorter ones the room lays out on a worker in a burst of arrivals, and any other is laid
// out here when it is first asked for. Used on the GUI thread.
class KFChatTextLayouts : public QObject {
    Q_OBJECT
public:
    static KFChatTextLayouts& shared();
    static void resetForTesting();

    // Whether a record's text is laid out on a worker whenever it is asked for.
    static bool isLong(const ChatMessage& message);
    // The record's text laid out as the text cell shows it now (its width on the main
    // screen, its font): a shorter text kept for the record, or laid out now and kept; a
    // long one as laidOut() gives it (none until a worker has laid it out).
    std::shared_ptr<const LaidOutText> textOf(const ChatMessage& message);
    // The record's text laid out as the text cell shows it, or none while a worker lays it
    // out (reading it first when the store left it out of the record); `ready` tells when
    // it is done.
    std::shared_ptr<const LaidOutText> laidOut(const ChatMessage& message);
    // Keeps a shorter text laid out for the record.
    void keep(const ChatMessage& message, std::shared_ptr<const LaidOutText> text);

signals:
    void ready(const QString& messageId);

private:
    KFChatTextLayouts() = default;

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
