#pragma once
#include "chat/cells/KFChatRoomBaseCell.h"
#include "chat/cells/MyTapGestureRecognizer.h"

class FitImageView;
class KFBubbleImageView;

// A picture message: the picture at 120 x 140 cut to the bubble's shape; a tap opens it in
// the picture viewer, a long press offers delete.
class KFChatRoomImageCell : public KFChatRoomBaseCell {
    Q_OBJECT
public:
    // The picture store's reduced version of a received picture.
    static constexpr const char* kThumbnailSuffix = "?imageView2/0/w/200/interlace/1/q/80";

    explicit KFChatRoomImageCell(CellStyle style = StyleDefault,
                                 const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    void setData(const ChatMessage& message) override;
    void longPressTapGesture() override;
    void imagePressGesture();

    KFBubbleImageView* imageView() const { return imageView_; }
    const MyTapGestureRecognizer& tapRecognizer() const { return tap_; }

private:
    void createUI();

    KFBubbleImageView* imageView_ = nullptr;
    MyTapGestureRecognizer tap_;
};
