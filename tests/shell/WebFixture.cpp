#include "shell/WebFixture.h"

#include "shell/WebView.h"

using backend::Response;

void WebFixture::SetUp() {
    AppTest::SetUp();
    WebView::deleteAllCookies();
}

void WebFixture::servePage(const QString& path, const QString& title, const QString& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers) {
    const QString head = title.isEmpty() ? QString() : "<title>" + title + "</title>";
    const QByteArray html = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + head +
                             "</head><body>" + body + "</body></html>")
                                .toUtf8();
    backend->route(path, [html, headers](const backend::Request&) {
        Response response = Response::bytes(html, "text/html; charset=utf-8");
        response.headers = headers;
        return response;
    });
}

QString WebFixture::pageUrl(const QString& path) const {
    return backend->baseUrl() + path.mid(1);
}

QByteArray WebFixture::lastCookie(const QString& path) const {
    const auto requests = backend->requests(path);
    return requests.isEmpty() ? QByteArray() : requests.last().header("Cookie");
}
