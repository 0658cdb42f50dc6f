#pragma once
#include <QWidget>

class QPushButton;
class TextView;

// The chat's input bar: a voice/keyboard toggle, the message field (or in its place the
// hold-to-talk button), an emoji and a more button. A passive view: the room attaches its
// handlers to the controls. The tags of the emoji button (1 closed, 2 open) and the more
// button (3 closed, 4 open) and the hidden state of the hold-to-talk button are its state.
class KFChatRoomInputView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEmotionClosed = 1;
    static constexpr int kEmotionOpen = 2;
    static constexpr int kMoreClosed = 3;
    static constexpr int kMoreOpen = 4;

    explicit KFChatRoomInputView(const QRect& frame, QWidget* parent = nullptr);

    TextView* inputView() const { return inputView_; }
    QPushButton* voiceButton() const { return voiceButton_; }
    QPushButton* RecordBtn() const { return recordBtn_; }
    QPushButton* faceButton() const { return faceButton_; }
    QPushButton* addButton() const { return addButton_; }

    void showRecordButton(bool show);
    void showEmotionView(bool show);
    void showMoreView(bool show);
    // The hold-to-talk button's look while held (blue) or not (grey).
    void setRecordButtonHeld(bool held);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createView();
    void layoutControls();

    TextView* inputView_ = nullptr;
    QPushButton* voiceButton_ = nullptr;
    QPushButton* recordBtn_ = nullptr;
    QPushButton* faceButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
};
