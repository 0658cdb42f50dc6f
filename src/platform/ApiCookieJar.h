#pragma once
#include <QNetworkCookieJar>
#include <QRecursiveMutex>

// The cookies the app's back end hands out (its sign-in session), kept in memory for the
// process: the API requests store and send them, the chat kit sends them when it connects,
// as a browser sends a host's cookies to a WebSocket of the same host, and signing out
// forgets them. One outlives both: the device cookie (kDeviceCookieName), by which the back
// end knows this device as one that signed in to the account before, is kept in the
// owner-only file kDeviceCookieFile of the preferences. The web views keep cookies of their
// own. Safe to use from any thread.
class ApiCookieJar : public QNetworkCookieJar {
public:
    static constexpr char kDeviceCookieName[] = "vantiro_device";
    static constexpr char kDeviceCookieFile[] = "device-cookie";

    // The one jar; it lives as long as the process and is emptied with the singletons'
    // reset.
    static ApiCookieJar* instance();

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;
    // The value of a Cookie header for `url` (a "ws" address counts as "http"), or an empty
    // one.
    QByteArray headerFor(const QUrl& url) const;
    // Forgets every cookie but the device cookie (signing out).
    void clear();

private:
    ApiCookieJar() = default;
    // Takes the stored device cookie, once in the process (after each reset).
    void takeStoredDeviceCookie() const;
    // Recursive: the jar's own setCookiesFromUrl() calls insertCookie().
    mutable QRecursiveMutex mutex_;
    mutable bool deviceCookieTaken_ = false;
};
