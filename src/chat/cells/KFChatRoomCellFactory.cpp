/*
 * Maps a message kind to a cell class name, and a class name to a new cell. classNameForKind gives
 * an empty name for an unknown kind. createCellWithClassName answers any unknown name, the empty
 * one included, with a plain base cell whose reuse identifier is "KFChatRoomBaseCell"; a known
 * class gets its own name as its reuse identifier. The message and index path passed in are not
 * consulted.
 */
#include "chat/cells/KFChatRoomCellFactory.h"

#include <functional>
#include <map>

#include "chat/cells/KFChatRoomBaseCell.h"
#include "chat/cells/KFChatRoomFileCell.h"
#include "chat/cells/KFChatRoomImageCell.h"
#include "chat/cells/KFChatRoomInvestigateCell.h"
#include "chat/cells/KFChatRoomTextCell.h"
#include "chat/cells/KFChatRoomVoiceCell.h"

namespace {
using Maker = std::function<KFChatRoomBaseCell*(const QString& identifier)>;

// One maker per class lets the table hold a constructor call for each class without creating any
// cell in advance.
template <class Cell>
Maker maker() {
    return [](const QString& identifier) { return new Cell(TableCell::StyleDefault, identifier); };
}

// Every chat cell class by its name.
const std::map<QString, Maker>& classes() {
    // The table is a function-local static, built on first use and shared by every later call.
    static const std::map<QString, Maker> table{
        {QStringLiteral("KFChatRoomTextCell"), maker<KFChatRoomTextCell>()},
        {QStringLiteral("KFChatRoomVoiceCell"), maker<KFChatRoomVoiceCell>()},
        {QStringLiteral("KFChatRoomImageCell"), maker<KFChatRoomImageCell>()},
        {QStringLiteral("KFChatRoomFileCell"), maker<KFChatRoomFileCell>()},
        {QStringLiteral("KFChatRoomInvestigateCell"), maker<KFChatRoomInvestigateCell>()},
    };
    return table;
}
}  // namespace

KFChatRoomBaseCell* KFChatRoomCellFactory::createCellWithClassName(const QString& className,
                                                                   const ChatMessage& cellModel,
                                                                   const IndexPath& indexPath) {
    Q_UNUSED(cellModel);
    Q_UNUSED(indexPath);
    const auto it = classes().find(className);
    // A known class is built with its own class name as the reuse identifier.
    if (it != classes().end()) return it->second(className);
    return new KFChatRoomBaseCell(TableCell::StyleDefault, QStringLiteral("KFChatRoomBaseCell"));
}

QString KFChatRoomCellFactory::classNameForKind(const QString& kind) {
    // The kind keys come from ChatMessageKind; any kind missing here falls back to the base cell
    // through the empty name.
    static const std::map<QString, QString> byKind{
        {ChatMessageKind::kText, QStringLiteral("KFChatRoomTextCell")},
        {ChatMessageKind::kVoice, QStringLiteral("KFChatRoomVoiceCell")},
        {ChatMessageKind::kImage, QStringLiteral("KFChatRoomImageCell")},
        {ChatMessageKind::kInvestigate, QStringLiteral("KFChatRoomInvestigateCell")},
        {ChatMessageKind::kFile, QStringLiteral("KFChatRoomFileCell")},
    };
    const auto it = byKind.find(kind);
    return it == byKind.end() ? QString() : it->second;
}
