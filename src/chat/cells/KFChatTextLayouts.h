#pragma once
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "kits/ChatMessage.h"

struct LaidOutText;

// Chat texts laid out once, on a worker: the room measures their rows by it and the text
// cells draw it as it is. A long text is always laid out here, so that a text of megabytes
// never holds the GUI thread; shorter ones the room lays out on a worker in a burst of
// arrivals and keeps here for the cells, which lay out any other themselves. Used on the
// GUI thread.
class KFChatTextLayouts : public QObject {
    Q_OBJECT
public:
    static KFChatTextLayouts& shared();
    static void resetForTesting();

    // Whether a record's text is laid out here rather than by the cell.
    static bool isLong(const ChatMessage& message);
    // The record's text laid out as the text cell shows it, or none while a worker lays it
    // out (reading it first when the store left it out of the record); `ready` tells when
    // it is done.
    std::shared_ptr<const LaidOutText> laidOut(const ChatMessage& message);
    // A shorter text laid out before for the record, if it is still kept.
    std::shared_ptr<const LaidOutText> keptText(const ChatMessage& message) const;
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
    // The latest laid out texts, newest first.
    QList<Kept> kept_;
    QSet<QString> working_;
    // Shorter texts laid out before, newest first.
    QList<Kept> shorter_;
};
