// Landing of push notifications: the message list for a "newsId", a web page for a
// "linkurl"; in the foreground the unread count is refreshed instead of opening the list.
#include "app/AppDelegate.h"
#include "kits/PushKit.h"
#include "messages/MessageListViewController.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/TabBarController.h"
#include "services/MessagStateRequestTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/PushLinkViewController.h"
#include "shell/WebView.h"

namespace {
// What the landing reads of a payload. A member that is not a text counts as missing, and
// so does a "linkurl" that is no http or https address.
struct PushTarget {
    QString newsId;
    QString linkurl;

    explicit PushTarget(const QVariantMap& userInfo) {
        newsId = text(userInfo, "newsId");
        linkurl = text(userInfo, "linkurl");
        if (!WebView::isWebAddress(WebView::urlFromString(linkurl))) linkurl.clear();
    }

    static QString text(const QVariantMap& userInfo, const char* key) {
        const QVariant value = userInfo.value(QString::fromLatin1(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
};

// The navigation stack of the selected tab when the window's root is a tab bar.
NavigationController* selectedStack(Window* window) {
    auto* tabs = window ? qobject_cast<TabBarController*>(window->rootViewController()) : nullptr;
    return tabs ? qobject_cast<NavigationController*>(tabs->selectedViewController()) : nullptr;
}

// The screen to present a page from: the top of the stack, or what it already presents.
ViewController* presenter(NavigationController* stack) {
    ViewController* screen = stack->topViewController();
    while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
    return screen;
}

PushLinkViewController* presentLink(NavigationController* stack, const QString& linkurl) {
    ViewController* from = presenter(stack);
    if (!from) return nullptr;
    auto* page = new PushLinkViewController();
    page->setTargetURL(WebView::urlFromString(linkurl));
    from->presentViewController(page, true);
    return page;
}
}  // namespace

void AppDelegate::didReceiveRemoteNotification(const QVariantMap& userInfo) {
    PushKit& kit = PushKit::shared();
    kit.handleRemoteNotification(userInfo);
    kit.setBadge(0);
    if (Application::shared().applicationState() == Application::State::Active)
        refreshUnreadCountWithForgtound(userInfo);
    else
        turnToMsgListWithUserInfo(userInfo);
}

void AppDelegate::willPresentNotification(const QVariantMap& userInfo, bool isRemote) {
    // Shown with its sound only: no banner, no badge.
    if (!isRemote) return;
    PushKit::shared().handleRemoteNotification(userInfo);
    refreshUnreadCountWithForgtound(userInfo);
}

void AppDelegate::didReceiveNotificationResponse(const QVariantMap& userInfo, bool isRemote) {
    if (!isRemote) return;
    PushKit::shared().handleRemoteNotification(userInfo);
    turnToMsgListWithUserInfo(userInfo);
}

void AppDelegate::turnToMsgListWithUserInfo(const QVariantMap& userInfo) {
    const PushTarget target(userInfo);
    NavigationController* stack = selectedStack(window_);
    ViewController* top = stack ? stack->topViewController() : nullptr;
    if (!top) return;
    if (!target.newsId.isEmpty()) {
        // Without the tab bar, which comes back when the user returns.
        top->setHidesBottomBarWhenPushed(true);
        stack->pushViewController(new MessageListViewController(), true);
        top->setHidesBottomBarWhenPushed(false);
    } else if (!target.linkurl.isEmpty()) {
        presentLink(stack, target.linkurl);
    }
}

void AppDelegate::refreshUnreadCountWithForgtound(const QVariantMap& userInfo) {
    PushKit::shared().setBadge(0);
    const PushTarget target(userInfo);
    NavigationController* stack = selectedStack(window_);
    if (!stack) return;
    if (!target.newsId.isEmpty()) {
        if (stack->viewControllers().size() == 1)
            MessagStateRequestTool::sharedInstance()->requestMsgState();
        return;
    }
    if (target.linkurl.isEmpty()) return;
    // A page closed by other means than its close button (its screen went) shows no more.
    auto* showing = qobject_cast<PushLinkViewController*>(linkController_.data());
    if (isShowingPushLink_ && showing) {
        showing->reloadWithUrl(target.linkurl);
        return;
    }
    PushLinkViewController* page = presentLink(stack, target.linkurl);
    if (!page) return;
    page->setCloseCallBack(boundTo(this, [this] { isShowingPushLink_ = false; }));
    linkController_ = page;
    isShowingPushLink_ = true;
}
