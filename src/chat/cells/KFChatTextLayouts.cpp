#include "chat/cells/KFChatTextLayouts.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "chat/cells/KFChatRoomTextCell.h"
#include "platform/EmojiLabel.h"
#include "platform/SingleInstance.h"

namespace {
// Texts longer than this (in UTF-16 units) are laid out on a worker.
constexpr qsizetype kLongText = 16 * 1024;
// How many laid out long texts are kept; each may be large.
constexpr qsizetype kKept = 2;
// How many shorter ones are kept: a few screens of rows.
constexpr qsizetype kKeptShorter = 64;
}  // namespace

KFChatTextLayouts& KFChatTextLayouts::shared() {
    return *SingleInstance<KFChatTextLayouts>::get([] { return new KFChatTextLayouts(); });
}

void KFChatTextLayouts::resetForTesting() {
    SingleInstance<KFChatTextLayouts>::reset();
}

bool KFChatTextLayouts::isLong(const QString& text) {
    return text.size() > kLongText;
}

std::shared_ptr<const LaidOutText> KFChatTextLayouts::laidOut(const ChatMessage& message) {
    for (qsizetype i = 0; i < kept_.size(); ++i) {
        if (!kept_[i].isOf(message)) continue;
        kept_.move(i, 0);
        return kept_.first().text;
    }
    if (working_.contains(message.id)) return nullptr;
    working_.insert(message.id);
    auto* work = new QFutureWatcher<std::shared_ptr<const LaidOutText>>(this);
    connect(work, &QFutureWatcherBase::finished, this,
            [this, work, id = message.id, key = message.textKey()] {
                work->deleteLater();
                working_.remove(id);
                for (qsizetype i = 0; i < kept_.size(); ++i)
                    if (kept_[i].messageId == id) kept_.removeAt(i--);
                kept_.prepend({id, key, work->result()});
                while (kept_.size() > kKept) kept_.removeLast();
                emit ready(id);
            });
    work->setFuture(QtConcurrent::run(&EmojiLabel::layOutText, message.text,
                                      KFChatRoomTextCell::textStyle(),
                                      KFChatRoomTextCell::maxTextWidth(), thread()));
    return nullptr;
}

std::shared_ptr<const LaidOutText> KFChatTextLayouts::keptText(const ChatMessage& message) const {
    for (const Kept& kept : shorter_)
        if (kept.isOf(message)) return kept.text;
    return nullptr;
}

void KFChatTextLayouts::keep(const ChatMessage& message, std::shared_ptr<const LaidOutText> text) {
    if (!text) return;
    shorter_.prepend({message.id, message.textKey(), std::move(text)});
    if (shorter_.size() > kKeptShorter) shorter_.removeLast();
}
