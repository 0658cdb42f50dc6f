/*
 * Builds a grouped table whose rows are the titles, with a save button on the bar. The subclass
 * decides which row holds the check mark, what a tap changes, and the key, value and text used on
 * save. Each tap calls chooseRow and reloads the whole table, so every cell asks checkedRow again
 * and the old mark goes away.
 */
#include "account/CheckListEditViewController.h"

#include <QLabel>

#include "account/AccountBar.h"
#include "account/ProfileUpdate.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr const char* kChoiceCellIdentifier = "SexCell";
}  // namespace

CheckListEditViewController::CheckListEditViewController(QString barTitle, QStringList titles,
                                                         QObject* parent)
    : RootViewController(parent), barTitle_(std::move(barTitle)), titleArray_(std::move(titles)) {}

void CheckListEditViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, barTitle_);
    customNavBar()->creatSaveButtonWithBlock(boundTo(this, [this] { save(); }));

    table_ = new TableView(TableView::StyleGrouped, view());
    table_->setObjectName("choiceTable");
    table_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    table_->setTableFooterView(new QWidget());
    // Registered before the data source is set and the table reloaded, because each cell is
    // dequeued by this identifier.
    table_->registerCell(kChoiceCellIdentifier, [](const QString& identifier) {
        return new TableCell(TableCell::StyleValue1, identifier);
    });
    table_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                        Screen::height() - look::kNavigationBarHeight);
    table_->setDataSource(this);
    table_->setDelegate(this);
    table_->show();
    table_->reloadData();
}

int CheckListEditViewController::numberOfRowsInSection(TableView*, int) {
    // Gives the full title count whatever the section.
    return int(titleArray_.size());
}

TableCell* CheckListEditViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kChoiceCellIdentifier);
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // value() gives an empty title for a row past the end of the list.
    cell->textLabel()->setText(titleArray_.value(indexPath.row));
    cell->textLabel()->setFont(Fonts::systemFont(look::kTitleFontSize));
    cell->textLabel()->setStyleSheet(QString("color: %1;").arg(look::kTitleText));
    // A checkedRow of -1 matches no row, so no mark is shown.
    cell->setAccessoryType(indexPath.row == checkedRow() ? TableCell::AccessoryCheckmark
                                                         : TableCell::AccessoryNone);
    return cell;
}

qreal CheckListEditViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return look::kRowHeight;
}

void CheckListEditViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                          const IndexPath& indexPath) {
    chooseRow(indexPath.row);
    tableView->reloadData();
}

void CheckListEditViewController::save() {
    ProfileUpdate::saveAndPop(this, api_, key(), valueToSend(),
                              [callBack = saveCallBack_, text = savedText()] {
                                  if (callBack) callBack(text);
                              });
}
