#include "platform/ApiCookieJar.h"

#include <QMutexLocker>
#include <QNetworkCookie>

#include "platform/SingleInstance.h"
#include "platform/Singletons.h"

ApiCookieJar* ApiCookieJar::instance() {
    static ApiCookieJar* const jar = [] {
        Singletons::registerReset([] { ApiCookieJar::instance()->clear(); });
        return onMainThread(new ApiCookieJar());
    }();
    return jar;
}

QList<QNetworkCookie> ApiCookieJar::cookiesForUrl(const QUrl& url) const {
    const QMutexLocker lock(&mutex_);
    return QNetworkCookieJar::cookiesForUrl(url);
}

bool ApiCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    const QMutexLocker lock(&mutex_);
    return QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
}

bool ApiCookieJar::insertCookie(const QNetworkCookie& cookie) {
    const QMutexLocker lock(&mutex_);
    return QNetworkCookieJar::insertCookie(cookie);
}

bool ApiCookieJar::deleteCookie(const QNetworkCookie& cookie) {
    const QMutexLocker lock(&mutex_);
    return QNetworkCookieJar::deleteCookie(cookie);
}

QByteArray ApiCookieJar::headerFor(const QUrl& url) const {
    QUrl asHttp(url);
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
    setAllCookies({});
}
