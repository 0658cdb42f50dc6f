/*
 * Notification handlers of the delegate: each ignores the notification data it is given and does
 * nothing.
 */
#include "shell/AppDelegate.h"

void AppDelegate::didReceiveRemoteNotification(const QVariantMap&) {}
void AppDelegate::willPresentNotification(const QVariantMap&, bool) {}
void AppDelegate::didReceiveNotificationResponse(const QVariantMap&, bool) {}
void AppDelegate::turnToMsgListWithUserInfo(const QVariantMap&) {}
void AppDelegate::refreshUnreadCountWithForgtound(const QVariantMap&) {}
