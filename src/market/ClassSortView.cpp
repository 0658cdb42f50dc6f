/*
 * A two-column category picker: the left table lists top-level SkuModels, the right one the
 * children of the left row being browsed, and a final choice is reported through
 * classSortCallBack. The children of left row k are allRightDataArray_[k-1]; row 0 has none and is
 * a choice by itself. Two left indices are kept: leftCurentIndex_ is the row being browsed, with
 * the chosen background, and leftSelectIndex_ is the row holding the reported choice, with orange
 * text. The mark therefore stays put while another parent is browsed, until one of its children is
 * picked. Both tables share this data source and delegate and are told apart by pointer.
 */
#include "market/ClassSortView.h"

#include <QLabel>

#include "platform/ViewTag.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// Tag on each row's bottom line, so styleRow can find it again.
constexpr int kLineTag = 4444;

// Fills a row: centred text and a fresh bottom line.
void styleRow(TableCell* cell, const QString& text, const QString& textColour,
              const QString& background) {
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->setBackgroundColor(colorHex::colorWithHexString(background));
    QLabel* label = cell->textLabel();
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(textColour));
    // A reused cell still holds the line from its last use; it is found by its tag and deleted
    // before a new one is added, so lines do not pile up.
    delete ViewTag::viewWithTag(cell->contentView(), kLineTag);
    auto* line = new QWidget(cell->contentView());
    ViewTag::setTag(line, kLineTag);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QString("background-color: %1;").arg(look::kFaintSeparator));
    line->setGeometry(0, 43, cell->width(), 1);
    line->show();
}
}  // namespace

ClassSortView::ClassSortView(const QRect& frame, const QList<SkuModel>& leftArray,
                             const QList<QList<SkuModel>>& rightArray, const QString& sku,
                             QWidget* parent)
    : QWidget(parent), leftDataArray_(leftArray), allRightDataArray_(rightArray), sku_(sku) {
    setGeometry(frame);
    for (int k = 0; k < leftDataArray_.size(); ++k) {
        // The starting sku is matched only against the left list; a matching row is both browsed
        // and chosen, and its children are shown. An empty or unmatched sku leaves the initial
        // indices unchanged.
        if (!sku_.isEmpty() && leftDataArray_[k].skuID == sku_) {
            leftSelectIndex_ = leftCurentIndex_ = k;
            selectRightArray_ = childrenOf(k);
            break;
        }
    }
    creatTableViews();
}

QList<SkuModel> ClassSortView::childrenOf(int row) const {
    // Row 0 and rows past the end of the child lists have no children; e.g. row 3 maps to
    // allRightDataArray_[2].
    if (row < 1 || row - 1 >= allRightDataArray_.size()) return {};
    return allRightDataArray_[row - 1];
}

void ClassSortView::creatTableViews() {
    leftTableView_ = new TableView(TableView::StylePlain, this);
    leftTableView_->setObjectName("ClassSortLeftTable");
    rightTableView_ = new TableView(TableView::StylePlain, this);
    rightTableView_->setObjectName("ClassSortRightTable");
    rightTableView_->setBackgroundColor(colorHex::colorWithHexString(look::kChosenBackground));
    for (TableView* table : {leftTableView_, rightTableView_}) {
        table->setSeparatorStyle(TableView::SeparatorStyleNone);
        table->setDataSource(this);
        table->setDelegate(this);
    }
    leftTableView_->registerClass<TableCell>("leftCell");
    rightTableView_->registerClass<TableCell>("rightCell");
    layoutTables();
    reloadTables();
}

void ClassSortView::resizeEvent(QResizeEvent*) {
    layoutTables();
}

void ClassSortView::layoutTables() {
    // Guard for a resize that arrives before the tables exist.
    if (!leftTableView_) return;
    // Each table gets half the width, and an odd pixel goes to the right table; e.g. 375 wide
    // gives 187 and 188.
    const int half = width() / 2;
    leftTableView_->setGeometry(0, 0, half, height());
    rightTableView_->setGeometry(half, 0, width() - half, height());
}

int ClassSortView::numberOfRowsInSection(TableView* tableView, int) {
    return tableView == leftTableView_ ? leftDataArray_.size() : selectRightArray_.size();
}

qreal ClassSortView::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return cellHeight_;
}

TableCell* ClassSortView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const int r = indexPath.row;
    if (tableView == leftTableView_) {
        TableCell* cell = tableView->dequeueReusableCellWithIdentifier("leftCell");
        styleRow(cell, leftDataArray_.value(r).Name,
                 r == leftSelectIndex_ ? look::kBrandOrange : look::kStrongText,
                 r == leftCurentIndex_ ? look::kChosenBackground : look::kWhite);
        return cell;
    }
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier("rightCell");
    // A child is marked only while its parent is both browsed and chosen, so another parent's
    // children show unmarked even when rightSelectIndex_ holds the same row number.
    const bool chosen = leftSelectIndex_ == leftCurentIndex_ && r == rightSelectIndex_;
    styleRow(cell, selectRightArray_.value(r).Name, chosen ? look::kBrandOrange : look::kStrongText,
             look::kChosenBackground);
    return cell;
}

void ClassSortView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const int r = indexPath.row;
    if (tableView == leftTableView_) {
        // Taps outside the list are ignored.
        if (r < 0 || r >= leftDataArray_.size()) return;
        leftCurentIndex_ = r;
        selectRightArray_ = childrenOf(r);
        // Row 0 has no children, so tapping it is the choice itself: it becomes the chosen row and
        // is reported at once. Any other left row only switches the parent being browsed.
        if (r == 0) {
            leftSelectIndex_ = 0;
            reloadTables();
            didSelectModel(leftDataArray_[0]);
            return;
        }
        reloadTables();
        return;
    }
    if (r < 0 || r >= selectRightArray_.size()) return;
    // Picking a child moves the choice to the parent being browsed, so both columns' marks line up
    // after the reload.
    leftSelectIndex_ = leftCurentIndex_;
    rightSelectIndex_ = r;
    reloadTables();
    // "全部" stands for the whole parent category being browsed.
    didSelectModel(r >= 1 ? selectRightArray_[r] : leftDataArray_.value(leftCurentIndex_));
}

void ClassSortView::reloadTables() {
    leftTableView_->reloadData();
    rightTableView_->reloadData();
}

void ClassSortView::didSelectModel(const SkuModel& model) {
    // With no callback set, a choice only redraws the marks.
    if (classSortCallBack) classSortCallBack(model);
}
