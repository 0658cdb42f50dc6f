/*
 * Builds the app's three tabs and lays a VTTabBar over the system tab bar, acting as its delegate.
 * makeTabs creates each tab's root screen by class name and wraps it in a VTNavigationController;
 * viewDidLoad hands those stacks to the base class and adds one button per stack. A tap on the bar
 * comes back through tabBar, which switches the tab, may push the colour-egg page, runs the role
 * check on a change of tab and handles the Mission tab's red dot and refresh. The kRedFlagNoti
 * notification also drives that red dot.
 */
#include "shell/VTTabbarController.h"

#include <QUrl>
#include <QVBoxLayout>

#include "platform/ClassRegistry.h"
#include "platform/JsonValue.h"
#include "platform/LogCategories.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"
#include "platform/UserDefaults.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/Look.h"
#include "services/Role.h"
#include "shell/CheckIdentityTool.h"
#include "shell/RootViewController.h"
#include "shell/URLDetailViewController.h"
#include "shell/VTNavigationController.h"
#include "shell/VTTabBar.h"
#include "shell/WebView.h"

Q_LOGGING_CATEGORY(lcShell, "vantiro.shell")

static_assert(look::kTabBarHeight == TabBarController::kTabBarHeight);

namespace {
struct Tab {
    const char* name;
    const char* title;
    const char* image;
};
const Tab kTabs[] = {
    {"Home", "任务大厅", "tab_1"}, {"Mission", "我的任务", "tab_2"}, {"My", "我的", "tab_3"}};
// Indices into kTabs and into the stacks, which follow the order of kTabs.
constexpr qint64 kMyIndex = 2;
constexpr qint64 kMissionIndex = 1;
constexpr qint64 kColorEggTaps = 8;

// The first screen of a tab's stack, when it is one of the app's screens.
RootViewController* rootOf(const NavigationController* navigation) {
    // Null for no stack, for an empty stack, or for a first screen that is not a
    // RootViewController.
    return navigation ? qobject_cast<RootViewController*>(navigation->viewControllers().value(0))
                      : nullptr;
}
}  // namespace

VTTabbarController::VTTabbarController(QObject* parent) : TabBarController(parent) {}

VTTabbarController::~VTTabbarController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The bar keeps a raw delegate pointer, so the pointer is cleared before this controller goes.
    if (myView_) myView_->setDelegate(nullptr);
}

void VTTabbarController::makeTabs() {
    controllerArray_.clear();
    for (qint64 i = 0; i < qint64(std::size(kTabs)); ++i) {
        const QString className = QString("%1ViewController").arg(kTabs[i].name);
        ViewController* root = ClassRegistry::create(className);
        if (root) {
            root->setTitle(QString::fromUtf8(kTabs[i].title));
            // rootController_ stays null when the 我的 screen is missing or is not a
            // RootViewController; pushColorEgg then pushes nothing.
            if (i == kMyIndex) rootController_ = qobject_cast<RootViewController*>(root);
        } else {
            qCWarning(lcShell, "VTTabbarController: no screen class %s; its tab stays empty",
                      qPrintable(className));
        }
        // A missing class still gets a stack, so the tab indices keep matching kTabs.
        controllerArray_.append(new VTNavigationController(root, this));
    }
}

void VTTabbarController::prepareView() {
    // Does nothing once the view is loaded or the tabs exist, so the tabs are never made twice.
    if (isViewLoaded() || !controllerArray_.isEmpty()) return;
    makeTabs();
    // The first tab is the one shown first.
    if (controllerArray_.first()) controllerArray_.first()->prepareView();
}

void VTTabbarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    if (controllerArray_.isEmpty()) makeTabs();
    QList<ViewController*> stacks;
    for (const auto& navigation : std::as_const(controllerArray_)) stacks.append(navigation);
    setViewControllers(stacks);

    // The app's bar covers the system one and keeps its size.
    auto* myView = new VTTabBar();
    myView->setDelegate(this);
    auto* layout = new QVBoxLayout(tabBar());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(myView);
    // The layout keeps the bar the size of tabBar(); the geometry gives it that size before the
    // first layout pass.
    myView->setGeometry(tabBar()->rect());
    myView_ = myView;
    // A tab brought to the front by the app shows on the bar as if tapped.
    connect(this, &TabBarController::selectionChanged, myView,
            [myView](int index) { myView->showSelected(index); });

    // kTabs is read at the stack index, which holds because makeTabs makes one stack per entry.
    for (qsizetype i = 0; i < viewControllers().size(); ++i) {
        const QString image = QString::fromUtf8(kTabs[i].image);
        myView->addButtonWithImage(AppImages::imageNamed(image),
                                   AppImages::imageNamed(QString("%1_s").arg(image)),
                                   QString::fromUtf8(kTabs[i].title), i);
    }

    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kRedFlagNoti,
        [this](const Notification& n) { setBtnUnreadFlagNoti(n); });
}

void VTTabbarController::tabBar(VTTabBar*, qint64 from, qint64 to) {
    // The selectionChanged connection calls showSelected, which returns early because the bar has
    // already selected this button.
    setSelectedIndex(static_cast<int>(to));
    // The bar counts this tap only after this returns: eight taps on 我的 store 8, and the next tap,
    // on any tab, pushes the page.
    const qint64 count = storedInteger(StoredKey::kColorEggCount);

    if (count >= kColorEggTaps) pushColorEgg();
    if (from != to) runRoleGate(to, Role::stored());
    if (to == kMissionIndex) {
        if (myView_) myView_->setBtnUnreadFlag(false, kMissionIndex);
        if (from != to)
            NotificationCenter::defaultCenter().post(NotificationName::kMissionRefreshNoti, false);
    }
}

// The page goes onto the "我的" stack whatever tab was tapped, without the tab bar.
void VTTabbarController::pushColorEgg() {
    NavigationController* navigation =
        rootController_ ? rootController_->navigationController() : nullptr;
    if (navigation) {
        auto* page = new URLDetailViewController();
        page->setIsColorEgg(true);
        page->setTargetURL(QUrl(Settings::webBaseUrl() + "web/qa/coloerEgg.html"));
        rootController_->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(page, true);
        rootController_->setHidesBottomBarWhenPushed(false);
    }
    // The count is reset even when there is no 我的 stack to push onto.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("0"), StoredKey::kColorEggCount);
}

// Never stops the change of tab: the overlay or notice comes over the new tab.
void VTTabbarController::runRoleGate(qint64 to, const Role& role) {
    if (role.isNone()) {
        // A guarded pointer, because the check answers later and the stack may be gone by then.
        QPointer<VTNavigationController> navigation = controllerArray_.value(to);
        CheckIdentityTool::shareIdentityTool()->checkIdentityToolBlock([navigation] {
            RootViewController* root = rootOf(navigation);
            if (!root) return;
            // The role is read again, since the check may have stored one.
            const Role checked = Role::stored();
            if (checked.isNone())
                root->showIDAlert();
            else if (checked.isEmployer())
                root->showCompA();
        });
    } else if (role.isEmployer()) {
        if (RootViewController* root = rootOf(controllerArray_.value(to))) root->showCompA();
    }
}

void VTTabbarController::setBtnUnreadFlagNoti(const Notification& notification) {
    if (myView_) myView_->setBtnUnreadFlag(notification.object.toBool(), kMissionIndex);
}
