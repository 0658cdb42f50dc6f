#pragma once
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

// Lets through the one file shown and nothing else: no remote content, no other file.
class FileRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    FileRequestFilter(const QUrl& file, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QUrl file_;
};
