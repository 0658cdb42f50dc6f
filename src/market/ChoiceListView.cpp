/*
 * Shows a list of texts as rows of equal height that fill the panel, marks one row as chosen, and
 * on a tap moves the mark and passes the tapped text to choiceCallBack_. The table asks this panel
 * for counts, heights and cells. A tap reloads only the rows whose mark changes. Each reload
 * rebuilds the row's separator line and label from array_ and selectIndexPath_. Row 0 is the
 * chosen row at the start.
 */
#include "market/ChoiceListView.h"

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kTextTag = 1111;
}

ChoiceListView::ChoiceListView(const QRect& frame, const QStringList& titleArray, QWidget* parent)
    : QWidget(parent), array_(titleArray) {
    setGeometry(frame);
    fillBackground(this, Qt::white);
    tableView_ = new TableView(TableView::StylePlain, this);
    tableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    tableView_->registerClass<TableCell>("AreaSortCell");
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // The table is kept at the panel's size, here and on each resize, so the rows sized by
    // rowHeight() cover it exactly.
    tableView_->setGeometry(rect());
    tableView_->reloadData();
}

void ChoiceListView::resizeEvent(QResizeEvent*) {
    tableView_->setGeometry(rect());
}

qreal ChoiceListView::rowHeight() const {
    // Rows share the panel's height evenly, e.g. 5 texts in a 220-pixel panel give 44 each; with
    // no texts a fixed 44 avoids a division by zero.
    return array_.isEmpty() ? 44.0 : qreal(height()) / array_.size();
}

int ChoiceListView::numberOfRowsInSection(TableView*, int) {
    return array_.size();
}

qreal ChoiceListView::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return rowHeight();
}

TableCell* ChoiceListView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier("AreaSortCell");
    // A reused cell still holds the line and label from its last row, so all direct children
    // except the cell's own text label are deleted before new ones are added.
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // The row is rebuilt every time it shows.
    for (QWidget* child :
         cell->contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != cell->textLabel()) delete child;
    const bool chosen = indexPath == selectIndexPath_;
    cell->setBackgroundColor(chosen ? QColor(look::kChosenBackground) : QColor(Qt::white));
    auto* line = new QWidget(cell->contentView());
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QString("background-color: %1;").arg(look::kFaintSeparator));
    line->setGeometry(0, 0, Screen::width(), 1);
    // value() gives an empty text for a row outside array_ instead of failing.
    auto* label = new Label(array_.value(indexPath.row), cell->contentView());
    ViewTag::setTag(label, kTextTag);
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;")
                             .arg(chosen ? look::kBrandOrange : look::kStrongText));
    // The label is inset 40 pixels on the left and 20 on the right, and it spans the full row
    // height.
    label->setGeometry(40, 0, width() - 60, int(rowHeight()));
    line->show();
    label->show();
    return cell;
}

void ChoiceListView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // A tap outside array_ is ignored and leaves the mark where it was.
    if (indexPath.row < 0 || indexPath.row >= array_.size()) return;
    const IndexPath previous = selectIndexPath_;
    selectIndexPath_ = indexPath;
    // The old row is redrawn only when it differs, to clear its highlight; the tapped row is
    // redrawn either way, and the callback fires even on a repeat tap.
    if (previous != indexPath) tableView->reloadRowsAtIndexPaths({previous});
    tableView->reloadRowsAtIndexPaths({indexPath});
    if (choiceCallBack_) choiceCallBack_(array_[indexPath.row]);
}
