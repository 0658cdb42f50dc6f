#include "services/QWDatePickerAppearance.h"

#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

using Fonts::systemFont;

QWDatePickerAppearance::QWDatePickerAppearance() {
    defultValue();
}

void QWDatePickerAppearance::defultValue() {
    datePickerBackgroundColor_ = Qt::white;
    radius_ = 0;
    maskBackgroundColor_ = Qt::black;
    // The date is still invalid when the constructor runs, so a new appearance starts at the time
    // it is made; the minimum and maximum stay invalid.
    if (!currentDate_.isValid()) currentDate_ = QDateTime::currentDateTime();
    datePickerMode_ = 1;
    headerText_ = "请选择日期";
    headerTextFont_ = systemFont(look::kBodyFontSize);
    headerTextColor_ = Qt::white;
    headerTextAlignment_ = 1;
    headerBackgroundColor_ = colorHex::colorWithHexString(look::kBrandOrange);
    headerHeight_ = 40;
    buttonHeight_ = 40;
    cancelBtnTitle_ = "取消";
    cancelBtnFont_ = systemFont(look::kBodyFontSize);
    cancelBtnTitleColor_ = colorHex::colorWithHexString("646464");
    cancelBtnBackgroundColor_ = Qt::white;
    commitBtnTitle_ = "确定";
    commitBtnFont_ = systemFont(look::kBodyFontSize);
    commitBtnTitleColor_ = colorHex::colorWithHexString(look::kBrandOrange);
    commitBtnBackgroundColor_ = Qt::white;
    lineColor_ = QColor(205, 205, 205);
    lineWidth_ = 0.5;
}
