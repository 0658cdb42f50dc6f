// The chat room's list of records kept up with the chat kit's store: the store's changes read
// on a thread of their own and applied as row inserts, deletes and reloads, older pages pulled
// in at the top.
#include <QSet>
#include <QtConcurrent>
#include <algorithm>
#include <limits>
#include <optional>

#include "chat/KFChatRoomViewController.h"
#include "chat/cells/KFChatRoomBaseCell.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/cells/KFChatTextLayouts.h"
#include "kits/ChatStoreReader.h"
#include "platform/EmojiLabel.h"
#include "platform/RefreshHeader.h"
#include "platform/WorkerThreads.h"

namespace {
// The store's notices within one frame make one update.
constexpr int kUpdateDelayMs = 16;
// How many of the newest records are tried as the point after which new ones are read.
constexpr int kNewestTried = 10;
const QString kNoMore = QStringLiteral("没有更多消息");

// The rooms' reads of the store, one after another (the store takes one at a time), on a
// thread of their own: a read never waits behind long work, such as a text of megabytes
// being laid out, which holds a worker thread for seconds (every one there is on a machine
// of one processor).
QThreadPool* storeReads() {
    static QThreadPool* const thread = newSingleThread();
    return thread;
}
}  // namespace

void KFChatRoomViewController::getData() {
    // A record stored between the two reads shows; the next list of changes tells its
    // insertion again.
    revision_ = store_->storeRevision();
    dataArray_ = store_->newestMessages(dataNum_);
}

// A notice is taken at once; the ones that follow it within a frame make one update.
void KFChatRoomViewController::getNewReload() {
    if (updateTimer_.isActive()) return;
    if (reading_.isRunning()) {
        readAgain_ = true;
        return;
    }
    const qint64 since = lastUpdate_.isValid() ? lastUpdate_.elapsed() : kUpdateDelayMs;
    if (since >= kUpdateDelayMs)
        updateFromStore();
    else
        updateTimer_.start(int(kUpdateDelayMs - since));
}

void KFChatRoomViewController::reloadFromStore() {
    getData();
    reloadTableView();
}

void KFChatRoomViewController::reloadTableView() {
    if (!chatTableView_) return;
    chatTableView_->reloadData();
    scrollToEnd();
}

KFChatRoomViewController::StoreChanges KFChatRoomViewController::readStoreChanges(
    const ChatStoreReader* store, quint64 revision, const QStringList& newestIds, int count,
    const TextLayout& layout) {
    StoreChanges read = readChangedRecords(store, revision, newestIds, count);
    if (read.whole) return read;
    for (const ChatMessage& message : std::as_const(*read.fresh))
        if (message.kind == ChatMessageKind::kText && !KFChatTextLayouts::isLong(message))
            read.texts.insert(message.id, EmojiLabel::layOutText(message.text, layout.style,
                                                                 layout.maxWidth, layout.owner));
    return read;
}

KFChatRoomViewController::StoreChanges KFChatRoomViewController::readChangedRecords(
    const ChatStoreReader* store, quint64 revision, const QStringList& newestIds, int count) {
    // The reads see one state of the store when it is free now; while the kit writes they
    // are made one by one.
    const ChatMessageStore::Hold hold = store->holdStoreIfFree();
    StoreChanges read;
    read.since = revision;
    read.count = count;
    const std::optional<QList<ChatMessageStore::Change>> changes =
        store->changedSince(revision, &read.revision);
    if (changes) {
        // Records stored after the newest one held (which may itself be gone).
        if (newestIds.isEmpty()) read.fresh = store->newestMessages(count);
        for (const QString& id : newestIds) {
            if (read.fresh) break;
            read.fresh = store->messagesAfter(id, count);
        }
    }
    if (!read.fresh) {
        read.revision = store->storeRevision();
        read.fresh = store->newestMessages(count);
        read.whole = true;
        return read;
    }
    // Records changed or removed since `revision`: each as it is now, or none when it has
    // gone (the fresh ones are read as they are now already). An insertion tells no more: a
    // record new since `revision` is among the fresh ones, or left out of them (older than
    // the newest `count`, or stored after they were read: the next read takes it in), or one
    // that an earlier read made while the kit wrote took in after taking its list of
    // changes, whose later changes are told like any other record's.
    QSet<QString> handled;
    for (const ChatMessage& message : std::as_const(*read.fresh)) handled.insert(message.id);
    for (const ChatMessageStore::Change& change : *changes) {
        if (change.inserted || handled.contains(change.id)) continue;
        handled.insert(change.id);
        read.changed.append({change.id, store->message(change.id)});
    }
    return read;
}

void KFChatRoomViewController::updateFromStore() {
    updateTimer_.stop();
    lastUpdate_.start();
    if (!chatTableView_) {
        reloadFromStore();
        return;
    }
    if (reading_.isRunning()) {
        readAgain_ = true;
        return;
    }
    QStringList newestIds;
    for (qsizetype i = 0; i < std::min<qsizetype>(kNewestTried, dataArray_.size()); ++i)
        newestIds.append(dataArray_[i].id);
    // A worker reads the store: a record may be megabytes long, and the kit may be writing
    // (a burst comes in). It lays the new texts out too.
    const TextLayout layout{KFChatRoomTextCell::textStyle(), KFChatRoomTextCell::maxTextWidth(),
                            thread()};
    reading_.setFuture(QtConcurrent::run(storeReads(), &KFChatRoomViewController::readStoreChanges,
                                         store_, revision_, newestIds, dataNum_, layout));
}

void KFChatRoomViewController::storeRead() {
    if (reading_.isCanceled() || !reading_.future().isValid()) return;
    applyStoreChanges(reading_.result());
    if (std::exchange(readAgain_, false)) getNewReload();
}

void KFChatRoomViewController::applyStoreChanges(const StoreChanges& read) {
    // A list read whole, or read for a list that has been read anew or been given older
    // pages since, is taken whole.
    if (read.whole || read.count != dataNum_ || read.since != revision_) {
        if (read.whole && read.count == dataNum_) {
            revision_ = read.revision;
            dataArray_ = *read.fresh;
            reloadTableView();
        } else {
            reloadFromStore();
        }
        return;
    }
    revision_ = read.revision;
    const QList<ChatMessage>& fresh = *read.fresh;
    for (const ChatMessage& message : fresh) {
        const std::shared_ptr<const LaidOutText> text = read.texts.value(message.id);
        if (!text) continue;
        textHeights_.insert(message.id, {message.textKey(), text->size.height()});
        KFChatTextLayouts::shared().keep(message, text);
    }

    // Held records that changed or went.
    const int oldCount = int(dataArray_.size());
    QList<int> goneRows;
    QStringList updated;
    for (const auto& change : read.changed) {
        const QString& id = change.first;
        const auto held = std::find_if(dataArray_.cbegin(), dataArray_.cend(),
                                       [&id](const ChatMessage& m) { return m.id == id; });
        if (held == dataArray_.cend()) continue;
        const int index = int(held - dataArray_.cbegin());
        if (const std::optional<ChatMessage>& record = change.second) {
            dataArray_[index] = *record;
            updated.append(id);
        } else {
            goneRows.append(oldCount - 1 - index);
        }
    }
    // From the top row down, that is from the highest index of the list on.
    std::sort(goneRows.begin(), goneRows.end());
    for (int row : std::as_const(goneRows)) {
        textHeights_.remove(dataArray_[oldCount - 1 - row].id);
        dataArray_.removeAt(oldCount - 1 - row);
    }
    for (auto it = fresh.crbegin(); it != fresh.crend(); ++it) dataArray_.prepend(*it);

    // Beyond `_dataNum` the oldest leave; a list that lost records takes older ones.
    QList<int> deleted = goneRows;
    int trimmed = int(dataArray_.size()) - dataNum_;
    for (int row = 0; trimmed > 0 && row < oldCount; ++row) {
        if (std::binary_search(goneRows.cbegin(), goneRows.cend(), row)) continue;
        textHeights_.remove(dataArray_.last().id);
        dataArray_.removeLast();
        deleted.append(row);
        --trimmed;
    }
    int filled = 0;
    if (!goneRows.isEmpty() && !dataArray_.isEmpty() && dataArray_.size() < dataNum_) {
        const auto older =
            store_->messagesBefore(dataArray_.last().id, dataNum_ - int(dataArray_.size()));
        if (older) {
            dataArray_.append(*older);
            filled = int(older->size());
        }
    }

    const int count = int(dataArray_.size());
    QList<int> inserted;
    for (int row = 0; row < filled; ++row) inserted.append(row);
    for (int row = count - int(fresh.size()); row < count; ++row) inserted.append(row);
    // Changed records, and rows whose row above changed (their time line may have).
    QList<int> reloaded;
    for (const QString& id : std::as_const(updated)) {
        const auto held = std::find_if(dataArray_.cbegin(), dataArray_.cend(),
                                       [&id](const ChatMessage& m) { return m.id == id; });
        if (held != dataArray_.cend()) reloaded.append(count - 1 - int(held - dataArray_.cbegin()));
    }
    std::sort(deleted.begin(), deleted.end());
    for (int row : std::as_const(deleted)) {
        const int before =
            int(std::lower_bound(deleted.cbegin(), deleted.cend(), row) - deleted.cbegin());
        reloaded.append(row - before + filled);
    }
    if (!deleted.isEmpty() || filled > 0) reloaded.append(filled);
    reloaded.erase(std::remove_if(reloaded.begin(), reloaded.end(),
                                  [&](int row) {
                                      return row < 0 || row >= count ||
                                             std::binary_search(inserted.cbegin(), inserted.cend(),
                                                                row);
                                  }),
                   reloaded.end());
    chatTableView_->updateRowsInSection(0, deleted, inserted, reloaded);
    refreshTimeTexts();
    scrollToEnd();
}

void KFChatRoomViewController::refreshTimeTexts() {
    for (TableCell* cell : chatTableView_->visibleCells())
        if (auto* chatCell = qobject_cast<KFChatRoomBaseCell*>(cell)) chatCell->refreshTime();
}

void KFChatRoomViewController::scrollToEnd() {
    if (dataArray_.isEmpty() || !chatTableView_) return;
    chatTableView_->scrollToRowAtIndexPath(
        IndexPath::indexPathForRow(int(dataArray_.size()) - 1, 0), TableView::ScrollPositionNone,
        false);
}

void KFChatRoomViewController::Refresh() {
    RefreshHeader* header = chatTableView_->refreshHeader();
    if (dataNum_ > dataArray_.size() && !noMoreMessages_) {
        noMoreMessages_ = true;
        for (auto state : {RefreshControl::Idle, RefreshControl::Pulling,
                           RefreshControl::Refreshing, RefreshControl::NoMoreData})
            header->setTitle(kNoMore, state);
    }
    dataNum_ = dataNum_ > std::numeric_limits<int>::max() - kFirstCount ? dataNum_
                                                                        : dataNum_ + kFirstCount;
    loadOlder();
    // The rows that stay on screen tell their age as of now, as a reload of the whole table
    // would.
    refreshTimeTexts();
    header->endRefreshing();
}

void KFChatRoomViewController::loadOlder() {
    // Changes still waiting are taken first, so that the older records join a current list.
    if (updateTimer_.isActive()) updateFromStore();
    if (dataArray_.isEmpty()) {
        getData();
        chatTableView_->reloadData();
        return;
    }
    const auto older =
        store_->messagesBefore(dataArray_.last().id, dataNum_ - int(dataArray_.size()));
    if (!older) {
        getData();
        chatTableView_->reloadData();
        return;
    }
    if (older->isEmpty()) return;
    dataArray_.append(*older);
    QList<int> inserted;
    for (int row = 0; row < older->size(); ++row) inserted.append(row);
    // The row that was first now follows them: its time line may change.
    chatTableView_->updateRowsInSection(0, {}, inserted, {int(older->size())});
}
