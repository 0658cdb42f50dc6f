/*
 * Draws the recording overlay: a half-transparent black rounded panel with a microphone and a
 * level picture, swapped for a cancel picture and a red hint when the finger leaves the button.
 * Levels come from peak power in decibels through levelForPower.
 */
#include "chat/voice/KFRecordIndicatorView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ViewAlpha.h"
#include "services/AppImages.h"
#include "services/Look.h"

namespace {
const char* kSlideUpHint = "手指上滑  取消发送";
const char* kReleaseHint = "手指下滑  松开发送";

QPixmap levelImage(int level) {
    // Level 1 gives RecordingSignal001 and level 7 gives RecordingSignal007.
    return AppImages::imageNamed(QString("RecordingSignal00%1").arg(level));
}
}  // namespace

KFRecordIndicatorView::KFRecordIndicatorView(QWidget* parent) : QWidget(parent) {
    // Keeps the corners outside the rounded panel transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    ViewAlpha::setAlpha(this, 0.5);
    createUI();
}

void KFRecordIndicatorView::createUI() {
    recordingbackImage_ = new ImageView(this);
    recordingbackImage_->setObjectName("recordingbackImage");
    recordingbackImage_->setGeometry(25, 10, 60, 100);
    recordingbackImage_->setImage(AppImages::imageNamed("RecordingBkg"));

    volumeImage_ = new ImageView(this);
    volumeImage_->setObjectName("volumeImage");
    volumeImage_->setGeometry(85, 10, 38, 100);
    volumeImage_->setImage(levelImage(1));

    backImage_ = new ImageView(this);
    backImage_->setObjectName("backImage");
    backImage_->setGeometry(15, 0, 110, 110);
    backImage_->setImage(AppImages::imageNamed("RecordCancel"));
    backImage_->hide();

    warningLabel_ = new Label(QString::fromUtf8(kSlideUpHint), this);
    warningLabel_->setObjectName("warningLabel");
    warningLabel_->setGeometry(10, 110, 130, 25);
    warningLabel_->setAlignment(Qt::AlignCenter);
    QFont font = warningLabel_->font();
    font.setPixelSize(look::kRowFontSize);
    warningLabel_->setFont(font);
    // Starts in the finger-on-button state, which also sets the label's transparent style.
    dragAction(false);
}

int KFRecordIndicatorView::levelForPower(float power) {
    // The amplitude is kept in single precision; only the first bound is compared in
    // double precision.
    const float a = float(10.0 * std::pow(10.0, 0.05 * double(power)));
    if (a > 0 && double(a) <= 1.3) return 1;
    if (double(a) > 1.3 && a <= 2.0f) return 2;
    if (a > 2.0f && a <= 3.0f) return 3;
    if (a > 3.0f && a <= 5.0f) return 4;
    if (a > 5.0f && a <= 10.0f) return 5;
    if (a > 10.0f && a <= 40.0f) return 6;
    if (a > 40.0f) return 7;
    // Reached only when a is not positive or is NaN, such as a power so low that the float rounds
    // to zero.
    return 0;
}

void KFRecordIndicatorView::updateImageWithPower(float power) {
    level_ = levelForPower(power);
    volumeImage_->setImage(levelImage(level_));
}

void KFRecordIndicatorView::dragAction(bool outside) {
    // The cancel picture takes the place of the microphone and level pictures, so only one set
    // shows at a time.
    backImage_->setVisible(outside);
    volumeImage_->setVisible(!outside);
    recordingbackImage_->setVisible(!outside);
    warningLabel_->setText(QString::fromUtf8(outside ? kReleaseHint : kSlideUpHint));
    warningLabel_->setStyleSheet(QString("color: white; border-radius: 4px; background: %1;")
                                     .arg(outside ? "red" : "transparent"));
}

void KFRecordIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The 5-pixel rounded black fill is the panel; the widget's alpha makes it half transparent.
    shape.addRoundedRect(rect(), 5, 5);
    painter.fillPath(shape, Qt::black);
}
