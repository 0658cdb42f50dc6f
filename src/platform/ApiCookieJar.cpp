/*
 * Keeps the back end's cookies in a process-wide QNetworkCookieJar guarded by a recursive mutex,
 * with the device cookie mirrored in a file of the preferences. Each read or write path except
 * deleteCookie() first calls takeStoredDeviceCookie(), which loads that file once per process or
 * reset. This puts a stored device cookie in the jar before any request reads or sets cookies.
 * insertCookie() rewrites or removes the file whenever the device cookie comes in, and clear()
 * drops every other cookie.
 */
#include "platform/ApiCookieJar.h"

#include <QFile>
#include <QMutexLocker>
#include <QNetworkCookie>

#include "platform/Home.h"
#include "platform/SingleInstance.h"
#include "platform/Singletons.h"
#include "platform/WholeFile.h"

namespace {
QString deviceCookiePath() {
    return Home::preferences() + '/' + ApiCookieJar::kDeviceCookieFile;
}

bool isDeviceCookie(const QNetworkCookie& cookie) {
    return cookie.name() == ApiCookieJar::kDeviceCookieName;
}

// Keeps the cookie (its whole form: value, domain, path and expiry) in the owner-only file.
void storeDeviceCookie(const QNetworkCookie& cookie) {
    writeWholeFile(deviceCookiePath(), cookie.toRawForm(QNetworkCookie::Full),
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}  // namespace

ApiCookieJar* ApiCookieJar::instance() {
    static ApiCookieJar* const jar = [] {
        // The reset empties the jar and lets the next use read the file again.
        Singletons::registerReset([] {
            ApiCookieJar* jar = ApiCookieJar::instance();
            const QMutexLocker lock(&jar->mutex_);
            jar->setAllCookies({});
            jar->deviceCookieTaken_ = false;
        });
        return onMainThread(new ApiCookieJar());
    }();
    return jar;
}

void ApiCookieJar::takeStoredDeviceCookie() const {
    const QMutexLocker lock(&mutex_);
    if (deviceCookieTaken_) return;
    // Set before the file is read, so a missing or unreadable file is not tried again until a
    // reset.
    deviceCookieTaken_ = true;
    QFile file(deviceCookiePath());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QList<QNetworkCookie> stored = QNetworkCookie::parseCookies(file.readAll());
    // The file is ignored unless it holds exactly one cookie and that cookie bears the device
    // cookie's name.
    if (stored.size() != 1 || !isDeviceCookie(stored.first())) return;
    // An expired one is not taken.
    const_cast<ApiCookieJar*>(this)->QNetworkCookieJar::insertCookie(stored.first());
}

QList<QNetworkCookie> ApiCookieJar::cookiesForUrl(const QUrl& url) const {
    const QMutexLocker lock(&mutex_);
    takeStoredDeviceCookie();
    return QNetworkCookieJar::cookiesForUrl(url);
}

bool ApiCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    const QMutexLocker lock(&mutex_);
    takeStoredDeviceCookie();
    return QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
}

bool ApiCookieJar::insertCookie(const QNetworkCookie& cookie) {
    const QMutexLocker lock(&mutex_);
    takeStoredDeviceCookie();
    const bool inserted = QNetworkCookieJar::insertCookie(cookie);
    // The base insertCookie() returns false for an expired cookie, which is how a server deletes
    // one, so the stored copy is removed too. Any other device cookie that is inserted replaces
    // the file.
    if (isDeviceCookie(cookie)) {
        if (inserted)
            storeDeviceCookie(cookie);
        else
            QFile::remove(deviceCookiePath());
    }
    return inserted;
}

bool ApiCookieJar::deleteCookie(const QNetworkCookie& cookie) {
    const QMutexLocker lock(&mutex_);
    return QNetworkCookieJar::deleteCookie(cookie);
}

QByteArray ApiCookieJar::headerFor(const QUrl& url) const {
    QUrl asHttp(url);
    // WebSocket addresses are matched as their HTTP counterparts, so "wss" gets the cookies,
    // Secure ones included, that "https" would.
    if (url.scheme() == "ws") asHttp.setScheme("http");
    if (url.scheme() == "wss") asHttp.setScheme("https");
    QByteArray header;
    for (const QNetworkCookie& cookie : cookiesForUrl(asHttp)) {
        if (!header.isEmpty()) header += "; ";
        header += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    return header;
}

void ApiCookieJar::clear() {
    const QMutexLocker lock(&mutex_);
    takeStoredDeviceCookie();
    QList<QNetworkCookie> kept = allCookies();
    // Taking the stored cookie first puts the device cookie in the jar, so the filter keeps it.
    kept.removeIf([](const QNetworkCookie& cookie) { return !isDeviceCookie(cookie); });
    setAllCookies(kept);
}
