#pragma once
#include <QString>

#include "kits/ChatMessage.h"
#include "platform/IndexPath.h"

class KFChatRoomBaseCell;

// Makes a new chat cell from its class name; the name is also the cell's reuse identifier.
// A name without a class (the empty name of an unknown kind) gives a plain base cell with
// the identifier "KFChatRoomBaseCell".
class KFChatRoomCellFactory {
public:
    static KFChatRoomBaseCell* createCellWithClassName(const QString& className,
                                                       const ChatMessage& cellModel,
                                                       const IndexPath& indexPath);
    // The class name of the cell that shows a record of `kind`, empty for an unknown kind.
    static QString classNameForKind(const QString& kind);
};
