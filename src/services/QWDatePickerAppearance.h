/*
 * Holds the plain settings that a pop-up picker reads, each a value with a getter and a setter,
 * and none is checked on the way in. The constructor fills them with the defaults. Each panel
 * keeps one by value, and callers change it through appearance() before showing. The panel applies
 * it in reloadAppearance, and QWDatePicker calls the date block with the wheel's date when a
 * button is tapped.
 */
#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>
#include <functional>

class QWDatePicker;

// The look and the result blocks of the pop-up pickers: the date picker, the sex picker and
// the choice list all read their colours, fonts, texts and heights from it.
class QWDatePickerAppearance {
public:
    // Tags of the two buttons of every pop-up picker.
    static constexpr qint64 kCancelTag = 9999;
    static constexpr qint64 kCommitTag = 10000;

    using ResultCallBack =
        std::function<void(QWDatePicker* picker, const QDateTime& date, qint64 tag)>;
    using SexResultCallBack = std::function<void(const QString& sex, qint64 tag)>;
    using MultiselectCallBack = std::function<void(QList<qint64>& selected, qint64 tag)>;

    // Runs defultValue, so a new appearance has the defaults and no result blocks.
    QWDatePickerAppearance();

    QColor datePickerBackgroundColor() const { return datePickerBackgroundColor_; }
    void setDatePickerBackgroundColor(const QColor& c) { datePickerBackgroundColor_ = c; }
    double radius() const { return radius_; }
    void setRadius(double r) { radius_ = r; }
    QColor maskBackgroundColor() const { return maskBackgroundColor_; }
    void setMaskBackgroundColor(const QColor& c) { maskBackgroundColor_ = c; }
    // Invalid by default; QWDatePicker passes whatever is set here straight to the wheel.
    QDateTime minimumDate() const { return minimumDate_; }
    void setMinimumDate(const QDateTime& d) { minimumDate_ = d; }
    QDateTime maximumDate() const { return maximumDate_; }
    void setMaximumDate(const QDateTime& d) { maximumDate_ = d; }
    // Read again on every reload, so setting it before show selects that date; the date chosen on
    // the wheel is not written back here.
    QDateTime currentDate() const { return currentDate_; }
    void setCurrentDate(const QDateTime& d) { currentDate_ = d; }
    // 0 time, 1 date, 2 date and time, 3 count-down.
    qint64 datePickerMode() const { return datePickerMode_; }
    // Taken as it is, without a range check, and handed to DatePicker::setMode on reload.
    void setDatePickerMode(qint64 mode) { datePickerMode_ = mode; }

    QString headerText() const { return headerText_; }
    void setHeaderText(const QString& t) { headerText_ = t; }
    QFont headerTextFont() const { return headerTextFont_; }
    void setHeaderTextFont(const QFont& f) { headerTextFont_ = f; }
    QColor headerTextColor() const { return headerTextColor_; }
    void setHeaderTextColor(const QColor& c) { headerTextColor_ = c; }
    // 0 left, 1 centred, 2 right.
    qint64 headerTextAlignment() const { return headerTextAlignment_; }
    void setHeaderTextAlignment(qint64 a) { headerTextAlignment_ = a; }
    QColor headerBackgroundColor() const { return headerBackgroundColor_; }
    void setHeaderBackgroundColor(const QColor& c) { headerBackgroundColor_ = c; }
    double headerHeight() const { return headerHeight_; }
    void setHeaderHeight(double h) { headerHeight_ = h; }
    double buttonHeight() const { return buttonHeight_; }
    void setButtonHeight(double h) { buttonHeight_ = h; }

    QString cancelBtnTitle() const { return cancelBtnTitle_; }
    void setCancelBtnTitle(const QString& t) { cancelBtnTitle_ = t; }
    QFont cancelBtnFont() const { return cancelBtnFont_; }
    void setCancelBtnFont(const QFont& f) { cancelBtnFont_ = f; }
    QColor cancelBtnTitleColor() const { return cancelBtnTitleColor_; }
    void setCancelBtnTitleColor(const QColor& c) { cancelBtnTitleColor_ = c; }
    QColor cancelBtnBackgroundColor() const { return cancelBtnBackgroundColor_; }
    void setCancelBtnBackgroundColor(const QColor& c) { cancelBtnBackgroundColor_ = c; }

    QString commitBtnTitle() const { return commitBtnTitle_; }
    void setCommitBtnTitle(const QString& t) { commitBtnTitle_ = t; }
    QFont commitBtnFont() const { return commitBtnFont_; }
    void setCommitBtnFont(const QFont& f) { commitBtnFont_ = f; }
    QColor commitBtnTitleColor() const { return commitBtnTitleColor_; }
    void setCommitBtnTitleColor(const QColor& c) { commitBtnTitleColor_ = c; }
    QColor commitBtnBackgroundColor() const { return commitBtnBackgroundColor_; }
    void setCommitBtnBackgroundColor(const QColor& c) { commitBtnBackgroundColor_ = c; }

    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& c) { lineColor_ = c; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) { lineWidth_ = w; }

    // Returns a copy; an empty block tests false, which QWDatePicker checks before calling it.
    ResultCallBack resultCallBack() const { return resultCallBack_; }
    void setResultCallBack(ResultCallBack b) { resultCallBack_ = std::move(b); }
    SexResultCallBack sexResultCallBack() const { return sexResultCallBack_; }
    void setSexResultCallBack(SexResultCallBack b) { sexResultCallBack_ = std::move(b); }
    // The selection list is passed by non-const reference, so the block may change it in place.
    MultiselectCallBack multiselectCallBack() const { return multiselectCallBack_; }
    void setMultiselectCallBack(MultiselectCallBack b) { multiselectCallBack_ = std::move(b); }

private:
    // Called only from the constructor; it keeps a current date that is already valid.
    void defultValue();

    // The initialisers here repeat part of the defaults; defultValue sets the rest, including the
    // colours, fonts and texts.
    QColor datePickerBackgroundColor_;
    double radius_ = 0;
    QColor maskBackgroundColor_;
    QDateTime minimumDate_;
    QDateTime maximumDate_;
    QDateTime currentDate_;
    qint64 datePickerMode_ = 1;
    QString headerText_;
    QFont headerTextFont_;
    QColor headerTextColor_;
    qint64 headerTextAlignment_ = 1;
    QColor headerBackgroundColor_;
    double headerHeight_ = 40;
    double buttonHeight_ = 40;
    QString cancelBtnTitle_;
    QFont cancelBtnFont_;
    QColor cancelBtnTitleColor_;
    QColor cancelBtnBackgroundColor_;
    QString commitBtnTitle_;
    QFont commitBtnFont_;
    QColor commitBtnTitleColor_;
    QColor commitBtnBackgroundColor_;
    QColor lineColor_;
    double lineWidth_ = 0.5;
    // Empty by default; defultValue sets none of them.
    ResultCallBack resultCallBack_;
    SexResultCallBack sexResultCallBack_;
    MultiselectCallBack multiselectCallBack_;
};
