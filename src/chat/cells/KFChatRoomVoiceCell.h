#pragma once
#include "chat/cells/KFChatRoomBaseCell.h"

class ImageView;
class QLabel;

// A voice message: a bubble with the voice icon, its length beside it; a tap plays it, a
// long press on the icon offers receiver, loudspeaker and delete.
class KFChatRoomVoiceCell : public KFChatRoomBaseCell {
    Q_OBJECT
public:
    explicit KFChatRoomVoiceCell(CellStyle style = StyleDefault,
                                 const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    void setData(const ChatMessage& message) override;
    void tapPressGesture() override;
    void longPressTapGesture() override;
    void reciverMenu();
    void speakerMenu();

    ImageView* voicePlayImageView() const { return voicePlayImageView_; }
    QLabel* secondsLabel() const { return secondsLabel_; }

private:
    void createUI();

    ImageView* voicePlayImageView_ = nullptr;
    QLabel* secondsLabel_ = nullptr;
};
