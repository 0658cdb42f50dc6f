#include "mytasks/MissionViewController.h"

#include <QJsonArray>

#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

namespace {
constexpr qint64 kPageSize = 20;
constexpr qint64 kListCount = 4;
}  // namespace

MissionViewController::MissionViewController(QObject* parent) : RootViewController(parent) {}

void MissionViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    NotificationCenter::defaultCenter().addObserver(
        this, "MissionRefreshNoti", [this](const Notification& n) { refreshList(n); });
}

void MissionViewController::refreshList(const Notification& notification) {
    pageArray_[currentType_ - 1] = 0;
    callGetMyCaseType(currentType_, notification.object.toBool());
}

void MissionViewController::callGetMyCaseType(qint64 type, bool isShowHud) {
    if (type < 1 || type > kListCount) return;
    currentPage_ = pageArray_[type - 1];
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QJsonObject parameters{
        {"userId", JsonValue::integerValue(defaults.stringForKey("userID"))},
        {"type", type},
        {"index", currentPage_},
        {"count", kPageSize},
        {"cityCode", JsonValue::integerValue(defaults.stringForKey("CityID"))}};
    const quint64 serial = ++requestSerial_;
    QPointer<MissionViewController> self(this);
    VTNetworkingTool::sharedInstance()->post("Case/getMyCase", parameters, isShowHud,
                                             [self, serial, type](const QJsonObject& answer) {
                                                 if (self && serial == self->requestSerial_)
                                                     self->applyAnswer(answer, type);
                                             });
}

// A page that brought cases counts as loaded; an empty page leaves the count, so that
// the next pull asks for the same page again.
void MissionViewController::applyAnswer(const QJsonObject& answer, qint64 type) {
    if (!Envelope::succeeded(answer)) return;
    const QJsonArray cases = Envelope::payload(answer).toObject().value("caseList").toArray();
    if (cases.isEmpty()) return;
    ++currentPage_;
    pageArray_[type - 1] = currentPage_;
}
