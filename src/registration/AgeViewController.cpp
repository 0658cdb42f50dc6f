/*
 * Builds the birth-date step: a question, a tappable date line between two separators, a next
 * button, and a date wheel at the bottom of the screen. The wheel's changes pass through
 * dateChanged into the label, and nextStep stores and sends the label's text, not the wheel's.
 * Tapping the background slides the wheel and the button down by the wheel's height, and tapping
 * the date slides them back.
 */
#include "registration/AgeViewController.h"

#include <QLocale>

#include "platform/Animations.h"
#include "platform/ChineseCalendar.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "registration/HeadIconViewController.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/IdentityModel.h"

namespace {
constexpr int kWheelHeight = 190;
constexpr int kSlideMs = 500;
const QString kDatePattern = QStringLiteral("yyyy-MM-dd");

// ID() picks the wording; any other value gives an empty question.
QString ageQuestionFor(qint32 id) {
    switch (id) {
        case 0:
            return "因为有些业务要限定年龄,请告诉我您的出生日期?";
        case 1:
            return "为了更好地证明团队的真实性,请告诉我您的出生日期?";
        default:
            return QString();
    }
}

// Draws a one-pixel separator across the full screen width at `top`.
QWidget* underline(QWidget* parent, int top) {
    auto* view = new QWidget(parent);
    fillBackground(view, colorHex::colorWithHexString(look::kSeparator));
    view->setGeometry(0, top, Screen::width(), 1);
    view->show();
    return view;
}
}  // namespace

AgeViewController::Range AgeViewController::wheelRange(const QDateTime& now) {
    // Braced in the struct's field order: minimum is 120 years back, initial is 10 years back, and
    // maximum is now.
    return {ChineseCalendar::dateByAddingYears(now, -120),
            ChineseCalendar::dateByAddingYears(now, -10),
            ChineseCalendar::dateByAddingYears(now, 0)};
}

void AgeViewController::setUI() {
    WizardStepViewController::setUI();
    const int W = Screen::width();
    const int H = Screen::height();
    QWidget* background = creatContentBackground();
    Gestures::onTap(background, [this] { hiddenDatePicker(); });
    QLabel* question = creatQuestionLabel(ageQuestionFor(ID()), isCompact() ? 95 : 115);
    // bottom() is the question's last pixel row, hence the + 1; the gap below it is smaller on
    // compact screens.
    const int top = question->geometry().bottom() + 1 + (isCompact() ? 25 : 36);
    underline(view(), top);
    auto* label = new Label(view());
    label->setObjectName("dateLabel");
    label->setGeometry(0, top + 1, W, 50);
    label->setFont(Fonts::systemFont(look::kTitleFontSize));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("QLabel { background: %1; color: #575757; }").arg(look::kWhite));
    Gestures::onTap(label, [this] { showDatePicker(); });
    label->show();
    dateLabel_ = label;
    underline(view(), top + 51);

    creatNextButton(
        "下一步", [this] { nextStep(); }, H - 240);
    // Enabled from the start because the wheel always holds a date.
    setNextButtonEnabled(true);

    auto* picker = new DatePicker(view());
    picker->setObjectName("datePicker");
    picker->setMode(1);
    picker->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    picker->setDisplayFormat(kDatePattern);
    picker->setStyleSheet("QDateTimeEdit { background: white; color: #333333; }");
    picker->setFont(Fonts::systemFont(20));
    picker->setAlignment(Qt::AlignCenter);
    picker->setGeometry(0, H - kWheelHeight, W, kWheelHeight);
    const Range range = wheelRange(Clock::now());
    picker->setMinimumDate(range.minimum);
    picker->setMaximumDate(range.maximum);
    picker->setDate(range.initial);
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { dateChanged(); });
    picker->show();
    datePicker_ = picker;
    // Fills the label by hand once, because setDate ran before the connection existed.
    dateChanged();
    bringProgressToFront();
}

void AgeViewController::dateChanged() {
    dateLabel_->setText(datePicker_->date().date().toString(kDatePattern));
}

void AgeViewController::hiddenDatePicker() {
    const int H = Screen::height();
    // H - kWheelHeight + kWheelHeight is the screen's bottom edge, so the wheel ends just below
    // the screen; the button drops by the same 190.
    Animations::animate(datePicker_, "pos", QPoint(0, H - kWheelHeight + kWheelHeight), kSlideMs);
    Animations::animate(nextButton(), "pos", QPoint(0, H - 240 + kWheelHeight), kSlideMs);
}

void AgeViewController::showDatePicker() {
    const int H = Screen::height();
    Animations::animate(datePicker_, "pos", QPoint(0, H - kWheelHeight), kSlideMs);
    Animations::animate(nextButton(), "pos", QPoint(0, H - 240), kSlideMs);
}

void AgeViewController::nextStep() {
    if (isSending()) return;
    // The label already holds the date as yyyy-MM-dd, the form that is stored and sent.
    identityModel()->setBirth(dateLabel_->text());
    callUpdateIdentityInfo("birth", identityModel()->birth());
}

ViewController* AgeViewController::makeNextStep() {
    return new HeadIconViewController();
}
