// Links tapped in the description: the newest task detail asks before opening one.
#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/NotificationCenter.h"
#include "services/AppKeys.h"
#include "shell/URLViewController.h"
#include "taskdetail/OrderDetailViewController.h"

namespace {
// The screens that watch "LinkAccess", oldest first: only the newest shows the alert.
QList<QPointer<OrderDetailViewController>>& linkWatchers() {
    // A function-local static shared by all screens; its QPointer entries turn null when a screen
    // is destroyed, so a dead screen leaves a null entry rather than a dangling pointer.
    static QList<QPointer<OrderDetailViewController>> value;
    return value;
}
}  // namespace

void OrderDetailViewController::registerNotiCenter() {
    // The newest registered screen goes last; registering the same screen twice would list it
    // twice.
    linkWatchers().append(this);
    NotificationCenter::defaultCenter().addObserver(
        this, NotificationName::kLinkAccess, [this](const Notification& n) { willAccessLink(n); });
}

void OrderDetailViewController::unregisterLinks() {
    NotificationCenter::defaultCenter().removeObserver(this, NotificationName::kLinkAccess);
    linkWatchers().removeAll(QPointer<OrderDetailViewController>(this));
    // Also drops null entries left by screens destroyed without unregistering.
    linkWatchers().removeAll(QPointer<OrderDetailViewController>());
}

void OrderDetailViewController::willAccessLink(const Notification& notification) {
    // Nulls are cleared first, because a null last entry would fail the check below for every live
    // screen and no alert would appear.
    linkWatchers().removeAll(QPointer<OrderDetailViewController>());
    // Every watching screen receives the notification; only the last live one goes on, so one
    // alert is shown.
    if (linkWatchers().isEmpty() || linkWatchers().last() != this) return;
    QString link = notification.object.toString();
    if (link.startsWith(QStringLiteral("www"))) link = QStringLiteral("http://") + link;
    const QString scheme = QUrl(link).scheme().toLower();
    // Any other scheme, or none at all, is dropped silently.
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return;
    targetURL_ = link;
    auto* alert = new AlertController(QStringLiteral("即将访问链接："), link);
    alert->addAction(QStringLiteral("否"), AlertController::ActionStyle::Cancel);
    alert->addAction(QStringLiteral("是"), AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) {
                         // The link is read from targetURL_ when "是" is tapped, so it is whatever
                         // the latest alert on this screen stored.
                         if (targetURL_.isEmpty()) return;
                         auto* page = new URLViewController();
                         page->setTargetURL(QUrl(targetURL_));
                         pushScreen(page);
                     }));
    alert->show();
}
