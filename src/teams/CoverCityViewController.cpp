/*
 * Shows a grouped table below the custom navigation bar, with one plain text row per covered city
 * and 8-point section headers. The back button pops this controller.
 */
#include "teams/CoverCityViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
const QString kCoverCityCellIdentifier = QStringLiteral("CoverCitiesCell");
}  // namespace

void CoverCityViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("团队覆盖服务区域"));
    // The pop happens only when a navigation controller holds this controller.
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    areaTable_ = new TableView(TableView::StyleGrouped, view());
    areaTable_->setObjectName("areaTable");
    // The table fills the screen below the navigation bar.
    areaTable_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                            Screen::height() - look::kNavigationBarHeight);
    // Registering the plain cell class under the identifier gives dequeue a cell to return for
    // every row.
    areaTable_->registerClass<TableCell>(kCoverCityCellIdentifier);
    areaTable_->setDataSource(this);
    areaTable_->setDelegate(this);
    areaTable_->show();
}

int CoverCityViewController::numberOfRowsInSection(TableView*, int) {
    return int(coverCities_.size());
}

qreal CoverCityViewController::heightForHeaderInSection(TableView*, int) {
    return 8;
}

TableCell* CoverCityViewController::cellForRowAtIndexPath(TableView* tableView,
                                                          const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kCoverCityCellIdentifier);
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->textLabel()->setFont(Fonts::systemFont(look::kBodyFontSize));
    cell->textLabel()->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kTitleText));
    // A row past the end of the list gets empty text rather than an out-of-range read.
    cell->textLabel()->setText(indexPath.row < coverCities_.size() ? coverCities_.at(indexPath.row)
                                                                   : QString());
    return cell;
}
