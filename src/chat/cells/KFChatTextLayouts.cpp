#include "chat/cells/KFChatTextLayouts.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "chat/cells/KFChatRoomTextCell.h"
#include "kits/ChatStoreReader.h"
#include "platform/EmojiLabel.h"
#include "platform/SingleInstance.h"
#include "platform/WaitAtQuit.h"
#include "platform/WorkerThreads.h"

namespace {
// Texts longer than this (in UTF-16 units) are laid out on a worker.
constexpr qsizetype kLongText = 16 * 1024;
// How many laid out long texts are kept; each may be large.
constexpr qsizetype kKept = 2;
// How many shorter ones are kept: the pages a user has lately scrolled through.
constexpr qsizetype kKeptShorter = 1000;
}  // namespace

KFChatTextLayouts& KFChatTextLayouts::shared() {
    return *SingleInstance<KFChatTextLayouts>::get([] {
        auto* layouts = new KFChatTextLayouts();
        layouts->shorter_.setMaxCost(kKeptShorter);
        return layouts;
    });
}

void KFChatTextLayouts::resetForTesting() {
    SingleInstance<KFChatTextLayouts>::reset();
}

bool KFChatTextLayouts::isLong(const ChatMessage& message) {
    return message.textSize() > kLongText;
}

std::shared_ptr<const LaidOutText> KFChatTextLayouts::textOf(const ChatMessage& message) {
    if (isLong(message)) return keptLong(message);
    const EmojiLabel::Style style = KFChatRoomTextCell::textStyle();
    const int width = KFChatRoomTextCell::maxTextWidth();
    // A text laid out for another width or font (the screen or the font has changed) is
    // laid out again.
    if (const Kept* kept = shorter_.object(message.id); kept && kept->isOf(message) &&
                                                        kept->text->maxWidth == width &&
                                                        kept->text->font == style.font)
        return kept->text;
    auto text = EmojiLabel::layOutText(message.text, style, width, thread());
    keep(message, text);
    return text;
}

std::shared_ptr<const LaidOutText> KFChatTextLayouts::textOf(const ChatMessage& message,
                                                             const ChatStoreReader& store) {
    auto text = textOf(message);
    if (!text && isLong(message) && !working_.contains(message.id)) layOutLong(message, store);
    return text;
}

std::shared_ptr<const LaidOutText> KFChatTextLayouts::keptLong(const ChatMessage& message) {
    for (qsizetype i = 0; i < kept_.size(); ++i) {
        if (!kept_[i].isOf(message)) continue;
        kept_.move(i, 0);
        return kept_.first().text;
    }
    return nullptr;
}

void KFChatTextLayouts::layOutLong(const ChatMessage& message, const ChatStoreReader& store) {
    working_.insert(message.id);
    auto* work = new QFutureWatcher<Kept>(this);
    connect(work, &QFutureWatcherBase::finished, this, [this, work] {
        work->deleteLater();
        const Kept done = work->result();
        working_.remove(done.messageId);
        if (!done.text) return;
        for (qsizetype i = 0; i < kept_.size(); ++i)
            if (kept_[i].messageId == done.messageId) kept_.removeAt(i--);
        kept_.prepend(done);
        while (kept_.size() > kKept) kept_.removeLast();
        emit ready(done.messageId);
    });
    // A text the store left out of the record is read by the worker (a record gone
    // meanwhile, or a closed store, shows no text). It is kept by the record's key: a text
    // changed meanwhile comes with a record of another key, laid out again. The work takes
    // one of the app's worker threads for as long as a text of megabytes takes, never a
    // thread of Qt's shared pool, which the GUI thread waits on when it paints. It stops
    // between its pieces once the app quits.
    auto read = message.textLeftOut ? store.textReader(message.id)
                                    : std::function<std::optional<QString>()>();
    work->setFuture(QtConcurrent::run(
        workerThreads(),
        [id = message.id, key = message.textKey(), text = message.text, read = std::move(read),
         style = KFChatRoomTextCell::textStyle(), width = KFChatRoomTextCell::maxTextWidth(),
         owner = thread(), stop = quitStopToken()]() -> Kept {
            const QString whole = read ? read().value_or(QString()) : text;
            return {id, key, EmojiLabel::layOutText(whole, style, width, owner, stop)};
        }));
}

void KFChatTextLayouts::keep(const ChatMessage& message, std::shared_ptr<const LaidOutText> text) {
    if (!text) return;
    shorter_.insert(message.id, new Kept{message.id, message.textKey(), std::move(text)});
}
