/*
 * Builds the settings screen: a three-row table from titleArray_ and a "退出登录" footer button. The
 * row number picks the action: 0 pushes the password editor, 1 pushes the help-centre web page,
 * and 2 shows the about box. Sign-out runs only while the window's root is the tab bar. It clears
 * the stored flags, credentials, pending sign-ins, cookies and push alias, then replaces the root
 * with the guide.
 */
#include "account/SettingViewController.h"

#include <QLabel>
#include <QUrl>

#include "account/AccountList.h"
#include "account/FooterButton.h"
#include "account/PWEditViewController.h"
#include "kits/AnalyticsKit.h"
#include "platform/AlertController.h"
#include "platform/ApiCookieJar.h"
#include "platform/BoundTo.h"
#include "platform/CredentialStore.h"
#include "platform/NavigationController.h"
#include "platform/Settings.h"
#include "platform/TableCell.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/AppKeys.h"
#include "services/AppVersion.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/VTLoginTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/RootScreens.h"
#include "shell/URLViewController.h"
#include "shell/VTTabbarController.h"

namespace {
constexpr const char* kSettingCellIdentifier = "SettingCell";
constexpr int kSettingFooterHeight = 160;
// The two lines of the about box after the version.
constexpr const char* kAboutMaker = "Vantiro 任务市场\n© Vantiro 团队";
}  // namespace

SettingViewController::SettingViewController(QObject* parent) : RootViewController(parent) {}

QUrl SettingViewController::helpCenterURL() {
    return QUrl(Settings::webBaseUrl() + "web/help/index.html");
}

void SettingViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("系统设置");
    // Paints the screen's background white through its palette.
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("系统设置");
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));

    tableView_ = AccountList::greyTable(view(), "settingTable");
    // Value1-style cells carry a detail label, which holds the version on the about row.
    tableView_->registerCell(kSettingCellIdentifier, [](const QString& identifier) {
        return new TableCell(TableCell::StyleValue1, identifier);
    });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    customNavBar()->raise();
    tableView_->reloadData();
}

int SettingViewController::numberOfRowsInSection(TableView*, int) {
    return int(titleArray_.size());
}

TableCell* SettingViewController::cellForRowAtIndexPath(TableView* tableView,
                                                        const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kSettingCellIdentifier);
    cell->setAccessoryType(TableCell::AccessoryDisclosureIndicator);
    // value() gives an empty title for a row outside the list instead of failing.
    cell->textLabel()->setText(titleArray_.value(indexPath.row));
    cell->textLabel()->setFont(Fonts::systemFont(look::kRowFontSize));
    cell->textLabel()->setStyleSheet(QString("color: %1;").arg(look::kDarkText));
    cell->detailTextLabel()->setFont(Fonts::systemFont(look::kBodyFontSize));
    // Only row 2 shows the version, for example "v" followed by kShortVersion. The other rows are
    // set to empty so a reused cell does not keep it.
    cell->detailTextLabel()->setText(
        indexPath.row == 2 ? QString("v%1").arg(AppVersion::kShortVersion) : QString(""));
    return cell;
}

qreal SettingViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return look::kRowHeight;
}

qreal SettingViewController::heightForFooterInSection(TableView*, int) {
    return kSettingFooterHeight;
}

QWidget* SettingViewController::viewForFooterInSection(TableView*, int) {
    // Made once and reused for every footer request.
    if (!logoutButton_) {
        logoutButton_ = footerButton::make("退出登录", "logoutButton");
        connect(logoutButton_, &QPushButton::clicked, this, &SettingViewController::logout);
    }
    return footerButton::footerHolding(logoutButton_, kSettingFooterHeight);
}

void SettingViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                    const IndexPath& indexPath) {
    // Deselects at once, so the row does not stay highlighted when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
        case 0:
            pushHidingTabBar(new PWEditViewController());
            break;
        case 1: {
            auto* page = new URLViewController();
            page->setTargetURL(helpCenterURL());
            page->setTitleStr(titleArray_.value(1));
            pushHidingTabBar(page);
            break;
        }
        case 2:
            showAbout();
            break;
        default:
            break;
    }
}

void SettingViewController::pushHidingTabBar(ViewController* screen) {
    // Set on this screen before the push so the pushed screen hides the tab bar.
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}

void SettingViewController::showAbout() {
    auto* alert = new AlertController(
        "Tavik", QString("版本:%1\n%2").arg(AppVersion::kShortVersion, kAboutMaker));
    alert->addAction("好", AlertController::ActionStyle::Cancel);
    alert->show();
}

void SettingViewController::logout() {
    AnalyticsKit::event("click_otherExit");
    Window* window = RootScreens::appWindow();
    // Does nothing without a window, or when its root is not the tab bar controller.
    if (!window || !qobject_cast<VTTabbarController*>(window->rootViewController())) return;
    auto& defaults = UserDefaults::standardUserDefaults();
    // Both flags are stored as the text "NO", and synchronize writes them out before the
    // credentials are cleared.
    defaults.setObject("NO", StoredKey::kIsOnline);
    defaults.setObject("NO", StoredKey::kType);
    defaults.synchronize();
    CredentialStore::clear();
    // The back end's session goes with the sign-in: a sign-in on its way brings none back.
    VTLoginTool::shareLoginTool()->dropSignInsOnTheirWay();
    ApiCookieJar::instance()->clear();
    // Clearing the alias needs nothing of this screen, which goes with the tab bar.
    setNotikAlias(false);
    // The root is replaced last: the tab bar holding this screen goes with it, so no step may come
    // after.
    window->setRootViewController(RootScreens::makeGuideRoot());
}
