#pragma once
#include <QByteArray>
#include <QString>

#include "support/AppTest.h"

// Tests of the web screens: pages served by the fake back end, and a web profile without
// cookies or cached responses left by an earlier test.
class WebFixture : public AppTest {
protected:
    void SetUp() override;

    // Serves an HTML page at `path` with the given title (none when empty) and body.
    void servePage(const QString& path, const QString& title, const QString& body = QString(),
                   const QList<QPair<QByteArray, QByteArray>>& headers = {});
    QString pageUrl(const QString& path) const;
    int requestCount(const QString& path) const { return backend->requests(path).size(); }
    // The Cookie header of the latest request to `path`.
    QByteArray lastCookie(const QString& path) const;
};
