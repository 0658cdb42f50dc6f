// The chat room's rows: the cell of each record, its height (a text's measured once per
// record and text) and its time line.
#include <QLabel>
#include <optional>

#include "chat/KFChatRoomViewController.h"
#include "chat/Util.h"
#include "chat/cells/KFChatRoomBaseCell.h"
#include "chat/cells/KFChatRoomCellFactory.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/cells/KFChatTextLayouts.h"
#include "chat/cells/KFTransferProgress.h"
#include "kits/ChatStoreReader.h"
#include "platform/EmojiLabel.h"

namespace {
constexpr quint64 kTimeGapMs = 180000;
}  // namespace

int KFChatRoomViewController::numberOfRowsInSection(TableView*, int) {
    return int(dataArray_.size());
}

bool KFChatRoomViewController::showsTime(int row) const {
    if (row <= 0) return true;
    const int count = int(dataArray_.size());
    if (row >= count) return false;
    const qint64 time = Util::longLongValue(dataArray_[count - 1 - row].createTime);
    const qint64 above = Util::longLongValue(dataArray_[count - row].createTime);
    return quint64(time) - quint64(above) >= kTimeGapMs;
}

TableCell* KFChatRoomViewController::cellForRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& indexPath) {
    const int count = int(dataArray_.size());
    const ChatMessage message = indexPath.row >= 0 && indexPath.row < count
                                    ? dataArray_[count - 1 - indexPath.row]
                                    : ChatMessage();
    const QString className = KFChatRoomCellFactory::classNameForKind(message.kind);
    auto* cell =
        qobject_cast<KFChatRoomBaseCell*>(tableView->dequeueReusableCellWithIdentifier(className));
    if (!cell) cell = KFChatRoomCellFactory::createCellWithClassName(className, message, indexPath);
    cell->timeLabel()->setHidden(!showsTime(indexPath.row));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    if (auto* survey = qobject_cast<KFChatRoomInvestigateCell*>(cell)) {
        survey->setChoices(surveyChoices_);
        survey->setInvestigateArray(investigateArray_);
        // A survey row waits for the options; untold ones are asked for again.
        if (!investigateArray_) getInvestigateData();
    }
    // A long text no longer kept laid out (others were laid out since it was measured) is
    // laid out again for its cell, read from the room's store.
    if (message.kind == ChatMessageKind::kText && KFChatTextLayouts::isLong(message))
        KFChatTextLayouts::shared().textOf(message, *store_);
    cell->setData(message);
    if (message.kind == ChatMessageKind::kFile)
        cell->setProgress(KFTransferProgress::shared().fraction(message.id));
    return cell;
}

qreal KFChatRoomViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const int count = int(dataArray_.size());
    if (indexPath.row < 0 || indexPath.row >= count) return 0;
    const ChatMessage& message = dataArray_[count - 1 - indexPath.row];
    const int base = showsTime(indexPath.row) ? 45 : 15;
    if (message.kind == ChatMessageKind::kText) return qMax(base + textHeight(message) + 21, 65);
    if (message.kind == ChatMessageKind::kVoice) return base + 45;
    if (message.kind == ChatMessageKind::kImage) return base + 140;
    if (message.kind == ChatMessageKind::kInvestigate) return base + 145;
    if (message.kind == ChatMessageKind::kFile) return base + 100;
    return base;
}

int KFChatRoomViewController::textHeight(const ChatMessage& message) {
    const auto kept = textHeights_.constFind(message.id);
    if (kept != textHeights_.constEnd() && kept->key == message.textKey()) return kept->height;
    // Until a worker has laid a long text out the row is as low as a row can be.
    const auto laidOut = KFChatTextLayouts::shared().textOf(message, *store_);
    if (!laidOut) return 0;
    const int height = laidOut->size.height();
    textHeights_.insert(message.id, {message.textKey(), height});
    return height;
}

void KFChatRoomViewController::textLaidOut(const QString& messageId) {
    if (!chatTableView_) return;
    const int count = int(dataArray_.size());
    for (int index = 0; index < count; ++index) {
        const ChatMessage& message = dataArray_.at(index);
        if (message.id != messageId) continue;
        // A text laid out again (the layouts kept no longer held it when the user scrolled
        // back to it) keeps its row's height: its cell shows it, and the room stays where
        // the user scrolled.
        const auto measured = textHeights_.constFind(messageId);
        const std::optional<int> before =
            measured != textHeights_.cend() && measured->key == message.textKey()
                ? std::optional<int>(measured->height)
                : std::nullopt;
        textHeights_.remove(messageId);
        if (before && textHeight(message) == *before) return;
        chatTableView_->updateRowsInSection(0, {}, {}, {count - 1 - index});
        scrollToEnd();
        return;
    }
}
