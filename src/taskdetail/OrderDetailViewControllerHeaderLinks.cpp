// The header's team and map buttons.
#include "platform/Application.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "services/VTAlertView.h"
#include "services/VTCheckUpgrade.h"
#include "taskdetail/MapViewController.h"
#include "taskdetail/OrderDetailViewController.h"
#include "teams/TeamDetailViewController.h"

void OrderDetailViewController::orderDetailHeaderViewDidClickTeamItem() {
    auto* team = new TeamDetailViewController();
    team->setTeamName(orderModel_->compname);
    team->setTeamID(orderModel_->pcompid);
    team->setIsInTeam(true);
    team->setIsCer(false);
    team->setIsFromOrderDetail(true);
    team->setDetailCallBack([] {});
    pushScreen(team);
}

// Only an order whose havegrid is exactly "0" opens the map directly; any other value, including
// an empty one, goes to the upgrade check below instead.
void OrderDetailViewController::orderDetailHeaderViewDidClickMap() {
    if (orderModel_->havegrid == QStringLiteral("0")) {
        auto* map = new MapViewController();
        map->setCities(orderModel_->cities);
        map->setAreaLists(orderModel_->arealist);
        // The header's city list is passed only while the header exists; without it the map gets
        // just the order's cities and area lists.
        if (headerView_) map->setCityArray(headerView_->cityArray());
        pushScreen(map);
        return;
    }
    // Both callbacks capture this shared pointer, so the checker stays alive for as long as they
    // are held, after this method has returned.
    auto check = std::make_shared<VTCheckUpgrade>();
    check->setIsShowHud(true);
    // The first callback's alert offers "知道了" and "去升级"; the second only tells the user the
    // feature comes with a later version and offers "知道了".
    check->upgradeYes(
        [check](bool, const QString&) {
            auto* alert = new VTAlertView(
                QStringLiteral("Tavik提醒"), QStringLiteral("此功能需要加载商圈信息，需升级后使用"),
                1, 2, nullptr, {QStringLiteral("知道了"), QStringLiteral("去升级")});
            alert->showWithCompletion([](VTAlertView*, qint64 index) {
                // Index 1 is the second button, "去升级"; it opens the store page built from the app
                // store id setting, and index 0 only closes the alert.
                if (index == 1)
                    Application::shared().openURL(QUrl("itms-apps://itunes.apple.com/app/id" +
                                                       Settings::value("VANTIRO_APP_STORE_ID")));
            });
        },
        [check] {
            auto* alert = new VTAlertView(
                QStringLiteral("Tavik提醒"),
                QStringLiteral("此功能需要加载商圈信息，我们将在近期升级Tavik，升级后即可使用"), 1,
                2, nullptr, {QStringLiteral("知道了")});
            alert->showWithCompletion({});
        });
}

// Unlike the header's map button, this one skips the havegrid check and passes no city array.
void OrderDetailViewController::orderDetailHeaderOtherViewDidClickMap() {
    auto* map = new MapViewController();
    map->setCities(orderModel_->cities);
    map->setAreaLists(orderModel_->arealist);
    pushScreen(map);
}
