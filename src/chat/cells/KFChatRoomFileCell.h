#pragma once
#include "chat/cells/KFChatRoomBaseCell.h"

class ImageView;
class QLabel;

// A file message: the file kind's icon, the name, the size text and the transfer state in
// the bubble, with a thin bar while the file is sent or received. A tap opens the local
// copy in the file viewer, or asks the chat kit to download the file.
class KFChatRoomFileCell : public KFChatRoomBaseCell {
    Q_OBJECT
public:
    explicit KFChatRoomFileCell(CellStyle style = StyleDefault, const QString& reuseIdentifier = {},
                                QWidget* parent = nullptr);

    void setData(const ChatMessage& message) override;
    // The bar's width is the fraction of the track.
    void setProgress(float progress) override;
    void tapPressGesture() override;

    // The icon's picture name for a lower-case extension: "custom_file_" and its kind.
    static QString matchImageWithFileNameExtension(const QString& extension);

    ImageView* fileImageView() const { return fileImageView_; }
    QLabel* fileName() const { return fileName_; }
    QLabel* fileSize() const { return fileSize_; }
    QLabel* status() const { return status_; }
    QWidget* trackTintColor() const { return trackTintColor_; }
    QWidget* progressTintColor() const { return progressTintColor_; }

private:
    void createUI();
    // The left edge of the track and the bar in the bubble (10 for own messages, else 15).
    int barLeft() const;

    ImageView* fileImageView_ = nullptr;
    QLabel* fileName_ = nullptr;
    QLabel* fileSize_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* trackTintColor_ = nullptr;
    QWidget* progressTintColor_ = nullptr;
};
