#pragma once
#include "chat/cells/KFChatRoomBaseCell.h"
#include "platform/EmojiLabel.h"

// A "text" message: the text with its faces and links in a bubble, right for the user's
// own messages and left for the service's. A long press on the text offers "复制" and "删除".
class KFChatRoomTextCell : public KFChatRoomBaseCell {
    Q_OBJECT
public:
    explicit KFChatRoomTextCell(
        CellStyle style = StyleDefault,
        const QString& reuseIdentifier = QStringLiteral("KFChatRoomTextCell"),
        QWidget* parent = nullptr);

    EmojiLabel* textLabel() const { return textLabel_; }
    void setData(const ChatMessage& message) override;
    void longPressTapGesture() override;

    // A label set up as the cell's, for measuring text rows, and its style.
    static EmojiLabel* makeTextLabel(QWidget* parent = nullptr);
    static EmojiLabel::Style textStyle();
    // The widest the text may be on the main screen.
    static int maxTextWidth();

    void copyMenu();

private:
    void createUI();

    EmojiLabel* textLabel_ = nullptr;
};
