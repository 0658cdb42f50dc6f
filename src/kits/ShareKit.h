#pragma once
#include <QList>
#include <QString>
#include <QUrl>

// Sharing web pages to WeChat and QQ, and the open-URL callbacks of those apps.
class ShareKit {
public:
    enum class Platform { WeChatSession, WeChatTimeline, QQ };
    struct Share {
        Platform platform;
        QString title;
        QString text;
        QUrl url;
    };

    static void setAppKey(const QString& appKey);
    static void registerWeChat(const QString& appId, const QString& appSecret,
                               const QString& redirectUrl);
    static void registerQQ(const QString& appId, const QString& appKey,
                           const QString& redirectUrl);
    // Whether the URL is a callback of a registered platform ("wx<appId>://..." or
    // "tencent<appId>://...").
    static bool handleOpenURL(const QUrl& url);
    static void shareWebPage(Platform platform, const QString& title, const QString& text,
                             const QUrl& url);
    static QList<Share> shares();
    static void resetForTesting();
};
