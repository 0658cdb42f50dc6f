/*
 * Shows a pop-up panel that lists the options as table rows with a check image on each. Both
 * constructors end in commonInit, which makes the panel its own table's data source and delegate.
 * A row tap toggles that row's index in selectIndexs_ and reloads the table, so the check images
 * follow the selection. A button tap reaches reportResult, which hands the indexes and the
 * button's tag to the callback held by appearance().
 */
#include "mytasks/Multiselect.h"

#include <QLabel>

#include "services/AppImages.h"
#include "services/TableViewCell.h"

namespace {
const QString kOptionCellIdentifier = QStringLiteral("cell");
}  // namespace

Multiselect::Multiselect(const QRect& frame, const QStringList& titleArray, bool ismultiple,
                         const QList<qint64>& currentIndexs, QWidget* parent)
    : PopUpPanel("Multiselect", parent),
      array_(titleArray),
      ismultiple_(ismultiple),
      selectIndexs_(currentIndexs) {
    // Only the width of `frame` is used. For example, 3 options give 3 × 40 + 80 = 200.
    setGeometry(0, 0, frame.width(), heightForCount(array_.size()));
    commonInit();
}

Multiselect::Multiselect(QWidget* parent) : PopUpPanel("Multiselect", parent) {
    // Starts with zero size and no options, so the table shows no rows until array_ is filled.
    setGeometry(0, 0, 0, 0);
    commonInit();
}

int Multiselect::heightForCount(qsizetype count) {
    // The product is taken in qint64, and a negative count counts as 0. Up to 4 rows (160) the
    // height is rows + 80; 5 options give 200, which is above 160, so the height is capped at 240.
    const qint64 rows = static_cast<qint64>(kRowHeight) * std::max<qsizetype>(0, count);
    return rows <= 160 ? static_cast<int>(rows) + 80 : 240;
}

void Multiselect::commonInit() {
    appearance().setHeaderText(QStringLiteral("请选择"));
    selectTable_ = new TableView(TableView::StylePlain, this);
    selectTable_->setObjectName("MultiselectTable");
    selectTable_->setScrollEnabled(true);
    selectTable_->registerClass<TableViewCell>(kOptionCellIdentifier);
    selectTable_->setDataSource(this);
    selectTable_->setDelegate(this);
    setContentView(selectTable_);
    reloadAppearance();
}

void Multiselect::reloadContent() {
    selectTable_->reloadData();
}

int Multiselect::numberOfRowsInSection(TableView*, int) {
    return static_cast<int>(array_.size());
}

qreal Multiselect::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

TableCell* Multiselect::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<TableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(kOptionCellIdentifier));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    const int row = indexPath.row;
    // A row outside the option list gets an empty label instead of an out-of-range read.
    cell->lab()->setText(row >= 0 && row < array_.size() ? array_.at(row) : QString());
    cell->lab()->setGeometry(cell->lab()->x(), 0, cell->lab()->width(), kRowHeight);
    // Centres the check image in the 40-high row; a 20-high image goes to y = 20 − 10 = 10.
    cell->selectBt()->move(cell->selectBt()->x(), kRowHeight / 2 - cell->selectBt()->height() / 2);
    cell->selectBt()->setPixmap(AppImages::imageNamed(
        selectIndexs_.contains(row) ? "evaluation_selected" : "evaluation_unselected"));
    return cell;
}

void Multiselect::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const qint64 row = indexPath.row;
    if (selectIndexs_.contains(row)) {
        selectIndexs_.removeAll(row);
    } else {
        // In single mode the old choice is cleared first, so at most one index is ever kept.
        // Appending keeps the order in which options were chosen.
        if (!ismultiple_) selectIndexs_.clear();
        selectIndexs_.append(row);
    }
    tableView->reloadData();
}

void Multiselect::reportResult(qint64 tag) {
    // With no callback set, the tap reports nothing.
    if (auto callBack = appearance().multiselectCallBack()) callBack(selectIndexs_, tag);
}
