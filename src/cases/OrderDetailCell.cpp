/*
 * Builds a description row's widgets once in the constructor, fills them from a
 * BussinessDetailModel in setDataModel, and places them at fixed offsets in layoutSubviews. The
 * text passes through withoutBlanks and LinkDetection before it is shown. heightForModel measures
 * the same blank-free text with a throwaway label, so the table can size a row before any cell
 * exists. The undo button only forwards its click to the delegate, when one is set.
 */
#include "cases/OrderDetailCell.h"

#include <QPushButton>

#include "cases/DetailViews.h"
#include "cases/LinkDetection.h"
#include "cases/OrderDetailCellDelegate.h"
#include "platform/Label.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// The text starts 10 points below the header, whose 1-point line sits at 43 and ends at 44.
constexpr int kDetailTextTop = 54;
// The space under the text: 15 points of gap plus the 8-point separator strip at the bottom.
constexpr int kBelowText = 15 + 8;

// Only ASCII spaces are removed; tabs, newlines and full-width spaces stay in the text.
QString withoutBlanks(const QString& text) {
    QString result = text;
    return result.remove(QLatin1Char(' '));
}
}  // namespace

OrderDetailCell::OrderDetailCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableCell(style, reuseIdentifier, parent) {
    setSelectionStyle(SelectionStyleNone);
    QWidget* content = contentView();
    itemIcon_ = new Label(content);
    itemIcon_->setScaledContents(true);
    itemTitleLabel_ = DetailViews::label(content, look::kRowFontSize, look::kTitleText);
    itemTitleLabel_->setObjectName("itemTitleLabel");
    midSepLine_ = DetailViews::filled(content, look::kCellSeparator);
    itemDetailLabel_ = new TappableRangeLabel(content);
    itemDetailLabel_->setObjectName("itemDetailLabel");
    sepView_ = DetailViews::filled(content, look::kPageBackground);
    undoButton_ = DetailViews::button(content, QStringLiteral("撤销审核"), look::kWhite,
                                      look::kBrandOrange, look::kCaptionFontSize);
    undoButton_->setObjectName("undoButton");
    connect(undoButton_, &QPushButton::clicked, this, &OrderDetailCell::undoClick);
}

int OrderDetailCell::heightForModel(const BussinessDetailModel& model, int width) {
    TappableRangeLabel measure;
    // The text is measured with the body font and the 8-point line spacing that
    // LinkDetection::apply uses, so the height matches the label as shown; the colour has no
    // effect on height.
    measure.setText(withoutBlanks(model.content), Fonts::systemFont(look::kBodyFontSize), Qt::black,
                    8);
    // At a width of 375 the text is measured at 345 wide, and the row comes to 54 plus the text's
    // height plus 23.
    return kDetailTextTop + measure.heightForWidth(width - 30) + kBelowText;
}

void OrderDetailCell::setDataModel(const BussinessDetailModel& model) {
    dataModel_ = model;
    itemIcon_->setPixmap(AppImages::imageNamed(model.iconString));
    itemTitleLabel_->setText(model.title);
    // The label gets its text before layoutSubviews, so its heightForWidth already reflects the
    // new content.
    urlValidation(model.content);
    layoutSubviews();
}

void OrderDetailCell::urlValidation(const QString& text) {
    const QString shown = withoutBlanks(text);
    LinkDetection::apply(itemDetailLabel_, shown, LinkDetection::urls(shown));
}

void OrderDetailCell::undoClick() {
    // delegate_ is a plain pointer the cell doesn't own, so its owner has to clear it or outlive
    // the cell.
    if (delegate_) delegate_->needToUndoTheOrder();
}

void OrderDetailCell::layoutSubviews() {
    TableCell::layoutSubviews();
    const int w = contentView()->width();
    itemIcon_->setGeometry(10, 10, 24, 24);
    itemTitleLabel_->setGeometry(39, 12, 200, 20);
    // The button keeps 10 points from the right edge: at width 375 it spans 285 to 365.
    undoButton_->setGeometry(w - 90, 9, 80, 26);
    midSepLine_->setGeometry(0, 43, w, 1);
    itemDetailLabel_->setGeometry(15, kDetailTextTop, w - 30,
                                  itemDetailLabel_->heightForWidth(w - 30));
    // The strip is pinned to the cell's bottom, so the row height given by heightForModel decides
    // where it falls.
    sepView_->setGeometry(0, contentView()->height() - 8, w, 8);
}
