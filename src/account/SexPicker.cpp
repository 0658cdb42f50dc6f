/*
 * A pop-up panel that lists the entries of array_ in a non-scrolling table. The row whose text
 * equals currentSex_ shows the selected mark, and a tap moves the mark. reportResult hands the
 * current choice and a tag to the callback set in the panel's appearance. Choice and display stay
 * together because each tap reloads the table.
 */
#include "account/SexPicker.h"

#include <QLabel>

#include "services/AppImages.h"
#include "services/TableViewCell.h"

namespace {
constexpr int kPickerPanelHeight = 160;
constexpr int kSexRowHeight = 40;
}  // namespace

SexPicker::SexPicker(const QRect& frame, const QString& currentSex, QWidget* parent)
    : PopUpPanel("SexPicker", parent) {
    setGeometry(0, 0, frame.width(), kPickerPanelHeight);
    // An empty current value starts on "男".
    currentSex_ = currentSex.isEmpty() ? QString("男") : currentSex;
    commonInit();
}

SexPicker::SexPicker(QWidget* parent) : PopUpPanel("SexPicker", parent) {
    // Zero-sized, and currentSex_ stays empty, so no row shows the selected mark until one is
    // tapped.
    setGeometry(0, 0, 0, 0);
    commonInit();
}

void SexPicker::commonInit() {
    sexPicker_ = new TableView(TableView::StylePlain, this);
    sexPicker_->setObjectName("SexPickerTable");
    sexPicker_->setScrollEnabled(false);
    sexPicker_->registerClass<TableViewCell>("cell");
    sexPicker_->setDataSource(this);
    sexPicker_->setDelegate(this);
    setContentView(sexPicker_);
    appearance().setHeaderText("请选择性别");
    // The header text is set before the appearance is applied.
    reloadAppearance();
}

void SexPicker::reloadContent() {
    sexPicker_->reloadData();
}

int SexPicker::numberOfRowsInSection(TableView*, int) {
    return int(array_.size());
}

TableCell* SexPicker::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<TableViewCell*>(tableView->dequeueReusableCellWithIdentifier("cell"));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    const QString& text = array_.at(indexPath.row);
    cell->lab()->setText(text);
    cell->selectBt()->setPixmap(AppImages::imageNamed(
        currentSex_ == text ? "evaluation_selected" : "evaluation_unselected"));
    return cell;
}

qreal SexPicker::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kSexRowHeight;
}

void SexPicker::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // A row outside array_ keeps the current choice. The reload then redraws every row's mark.
    currentSex_ = array_.value(indexPath.row, currentSex_);
    tableView->reloadData();
}

void SexPicker::reportResult(qint64 tag) {
    // Without a callback the choice is not reported.
    if (auto callBack = appearance().sexResultCallBack()) callBack(currentSex_, tag);
}
