#pragma once
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

// Sharing web pages to WeChat and QQ, and the open-URL callbacks of those apps.
class ShareKit {
public:
    enum class Platform { WeChatSession, WeChatTimeline, QQ };
    struct Share {
        Platform platform;
        QString title;
        QString text;
        QUrl url;
        QString thumbnail;  // the address of the thumbnail, as given
    };
    // Told once, on a later pass of the event loop: an empty error is success.
    using Completion = std::function<void(const QString& error)>;

    static void setAppKey(const QString& appKey);
    static void registerWeChat(const QString& appId, const QString& appSecret,
                               const QString& redirectUrl);
    static void registerQQ(const QString& appId, const QString& appKey, const QString& redirectUrl);
    // Whether the URL is a callback of a registered platform ("wx<appId>://..." or
    // "tencent<appId>://...").
    static bool handleOpenURL(const QUrl& url);
    static void shareWebPage(Platform platform, const QString& title, const QString& text,
                             const QUrl& url, const QString& thumbnail = QString(),
                             Completion completion = {});
    // The codes of a failed share that callers tell apart; other failures carry other codes.
    static constexpr int kErrorNotInstalled = 2008;
    static constexpr int kErrorNetwork = 2009;
    // Told once, on a later pass of the event loop: 0 is success, else the error's code.
    using CodeCompletion = std::function<void(int errorCode)>;
    static void shareWebPageWithCode(Platform platform, const QString& title, const QString& text,
                                     const QUrl& url, const QString& thumbnail,
                                     CodeCompletion completion);
    static QList<Share> shares();
    static void resetForTesting();
    // Test double: the error the next shares complete with (empty: they succeed).
    static void setShareErrorForTesting(const QString& error);
    // Test double: the error code the next shares complete with (0: they succeed).
    static void setShareErrorCodeForTesting(int code);
};
