#pragma once
#include <QWidget>

class ImageView;
class QLabel;

// The half-transparent overlay shown while the talk button is held: a microphone, the
// input level in eight steps and a hint that changes when the finger leaves the button.
class KFRecordIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit KFRecordIndicatorView(QWidget* parent = nullptr);

    // Shows the level picture for a peak power in decibels.
    void updateImageWithPower(float power);
    // Whether the finger has left the talk button.
    void dragAction(bool outside);
    // The level 0 to 7 of a peak power in decibels.
    static int levelForPower(float power);

    ImageView* recordingbackImage() const { return recordingbackImage_; }
    ImageView* volumeImage() const { return volumeImage_; }
    ImageView* backImage() const { return backImage_; }
    QLabel* warningLabel() const { return warningLabel_; }
    // The level now shown.
    int level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createUI();

    ImageView* recordingbackImage_ = nullptr;
    ImageView* volumeImage_ = nullptr;
    ImageView* backImage_ = nullptr;
    QLabel* warningLabel_ = nullptr;
    int level_ = 1;
};
