/*
 * Shows the chosen birth date in a bordered label under the bar, with a date wheel at the bottom
 * of the screen capped at today. The wheel writes each change into the label. The save button
 * sends the label's text, not the wheel's date, under the "birth" key, then hands the same text to
 * the save callback.
 */
#include "account/BirthdayViewController.h"

#include "account/AccountBar.h"
#include "account/ProfileUpdate.h"
#include "platform/BoundTo.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr int kPickerHeight = 200;
constexpr const char* kBirthdayFormat = "yyyy-MM-dd";
}  // namespace

BirthdayViewController::BirthdayViewController(QObject* parent) : RootViewController(parent) {}

void BirthdayViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, "出生年月");
    customNavBar()->creatSaveButtonWithBlock(boundTo(this, [this] { saveBirthday(); }));

    infoLabel_ = new Label(view());
    infoLabel_->setObjectName("infoLabel");
    // The frame reaches 2 points past each screen edge, so the side borders fall off screen and
    // only the top and bottom lines show.
    infoLabel_->setGeometry(-2, look::kNavigationBarHeight + 20, Screen::width() + 4, 50);
    infoLabel_->setAlignment(Qt::AlignCenter);
    infoLabel_->setFont(Fonts::systemFont(look::kTitleFontSize));
    infoLabel_->setStyleSheet(
        QString("QLabel { color: %1; background: white; border: 1px solid %2; }")
            .arg(look::kTitleText)
            .arg(look::kSeparator));
    infoLabel_->show();

    const QDateTime now = Clock::now();
    datePicker_ = new DatePicker(view());
    datePicker_->setGeometry(0, Screen::height() - kPickerHeight, Screen::width(), kPickerHeight);
    datePicker_->setStyleSheet("background: white;");
    datePicker_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    datePicker_->setMode(qint64(DatePicker::Mode::Date));
    datePicker_->setMaximumDate(now);
    if (currentBirthday_.isEmpty()) {
        datePicker_->setDate(now);
        infoLabel_->setText(now.toString(kBirthdayFormat));
    } else {
        // A text that is not a date still shows as it came; the wheel then starts on today.
        const QDate birth = QDate::fromString(currentBirthday_, kBirthdayFormat);
        datePicker_->setDate(birth.isValid() ? QDateTime(birth, QTime(0, 0)) : now);
        infoLabel_->setText(currentBirthday_);
    }
    datePicker_->show();
    // Connected only after the first setDate, so the starting date does not overwrite a label that
    // shows an unparsed birthday.
    connect(datePicker_, &DatePicker::dateTimeChanged, this,
            &BirthdayViewController::datePickerValueChanged);
}

void BirthdayViewController::datePickerValueChanged() {
    infoLabel_->setText(datePicker_->date().toString(kBirthdayFormat));
}

void BirthdayViewController::saveBirthday() {
    const QString birth = infoLabel_->text();
    // The callback is copied when saving starts. An untouched, unparsed birthday is sent exactly
    // as it came.
    ProfileUpdate::saveAndPop(this, api_, "birth", birth, [callBack = birthSaveCallBack_, birth] {
        if (callBack) callBack(birth);
    });
}
