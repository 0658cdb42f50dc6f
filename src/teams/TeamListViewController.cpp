#include "teams/TeamListViewController.h"

#include <QJsonObject>
#include <QLabel>

#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableCell.h"
#include "platform/UserDefaults.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr const char* kCellIdentifier = "teamCell";
}  // namespace

TeamListViewController::TeamListViewController(QObject* parent) : RootViewController(parent) {}

void TeamListViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("我的团队");
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("我的团队");
    QPointer<TeamListViewController> self(this);
    customNavBar()->creatBackButtonWithBlock([self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    tableView_ = new TableView(TableView::StylePlain, view());
    tableView_->setObjectName("teamTable");
    tableView_->setBackgroundColor(colorHex::colorWithHexString("#f0f0f0"));
    tableView_->setTableFooterView(new QWidget());
    tableView_->registerClass<TableCell>(kCellIdentifier);
    tableView_->setGeometry(0, 64, Screen::width(), Screen::height() - 64);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
}

void TeamListViewController::viewDidAppear(bool animated) {
    RootViewController::viewDidAppear(animated);
    loadTeams();
}

void TeamListViewController::loadTeams() {
    const qint64 userId =
        JsonValue::integerValue(UserDefaults::standardUserDefaults().stringForKey("userID"));
    const quint64 ticket = ++ticket_;
    QPointer<TeamListViewController> self(this);
    VTNetworkingTool::sharedInstance()->post(
        "Comp/getCompList", QJsonObject{{"userId", userId}}, true,
        [self, ticket](const QJsonObject& answer) {
            if (!self || ticket != self->ticket_) return;
            if (!Envelope::succeeded(answer)) {
                HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
                return;
            }
            const QJsonValue list = Envelope::payload(answer);
            self->teams_ = list.isArray() ? list.toArray() : QJsonArray();
            self->tableView_->reloadData();
        });
}

int TeamListViewController::numberOfRowsInSection(TableView*, int) {
    return int(teams_.size());
}

TableCell* TeamListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                         const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    cell->textLabel()->setText(teams_.at(indexPath.row).toObject().value("compName").toString());
    return cell;
}
