#include "services/VTNetworkingTool.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QUrlQuery>
#include <QtConcurrent>

#include "platform/Application.h"
#include "platform/ReplyBounds.h"
#include "platform/Settings.h"
#include "platform/Singletons.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"

namespace {
VTNetworkingTool*& instance() {
    static VTNetworkingTool* value = nullptr;
    return value;
}

// Silence longer than this ends a request; so does a request that lasts longer in all.
constexpr int kTimeoutMs = 10000;
constexpr int kOverallTimeoutMs = 60000;
// No API answer is longer; a longer one fails as the transport does.
constexpr qint64 kMaxAnswerBytes = 8 * 1024 * 1024;
// Answers at least this long are read on a worker thread.
constexpr qint64 kReadAsideBytes = 256 * 1024;

int& overallTimeoutMs() {
    static int value = kOverallTimeoutMs;
    return value;
}

// The answer as a JSON object, or none.
std::optional<QJsonObject> readAnswer(const QByteArray& data) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

bool acceptableContentType(const QNetworkReply* reply) {
    const QString header = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QString mime = header.section(';', 0, 0).trimmed().toLower();
    return mime == "application/json" || mime == "text/plain" || mime == "text/json" ||
           mime == "text/javascript";
}
}  // namespace

VTNetworkingTool* VTNetworkingTool::sharedInstance() {
    if (!instance()) {
        instance() = new VTNetworkingTool();
        instance()->moveToThread(QCoreApplication::instance()->thread());
        Singletons::registerReset(&VTNetworkingTool::resetForTesting);
    }
    return instance();
}

void VTNetworkingTool::setOverallTimeoutForTesting(int milliseconds) {
    overallTimeoutMs() = milliseconds > 0 ? milliseconds : kOverallTimeoutMs;
}

void VTNetworkingTool::resetForTesting() {
    overallTimeoutMs() = kOverallTimeoutMs;
    if (instance() && instance()->hud_) delete instance()->hud_.data();
    delete instance();
    instance() = nullptr;
}

QString VTNetworkingTool::apiHost() {
    return Settings::apiBaseUrl();
}

QNetworkAccessManager* VTNetworkingTool::manager() {
    if (!manager_) manager_ = new QNetworkAccessManager(this);
    return manager_;
}

void VTNetworkingTool::requestWithHost(const QString& host, const QString& methodName,
                                       const std::optional<QJsonObject>& parameters, bool isShowHud,
                                       int type, Success success, Fail fail) {
    if (type != POST && type != GET) return;
    if (QThread::currentThread() != thread()) {
        // Requests from other threads are sent, and answered, on the GUI thread.
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                requestWithHost(host, methodName, parameters, isShowHud, type, success, fail);
            },
            Qt::QueuedConnection);
        return;
    }
    if (isShowHud) ++showHudCount_;
    send(QStringLiteral("%1%2").arg(host, methodName), parameters, isShowHud, type == POST,
         std::move(success), std::move(fail));
}

void VTNetworkingTool::postWithHost(const QString& host, const QString& methodName,
                                    const std::optional<QJsonObject>& parameters, bool isShowHud,
                                    Success success, Fail fail) {
    requestWithHost(host, methodName, parameters, isShowHud, POST, std::move(success),
                    std::move(fail));
}

void VTNetworkingTool::post(const QString& methodName, const QJsonObject& parameters,
                            bool isShowHud, Success success, Fail fail) {
    requestWithHost(apiHost(), methodName, parameters, isShowHud, POST, std::move(success),
                    std::move(fail));
}

void VTNetworkingTool::send(const QString& url, const std::optional<QJsonObject>& parameters,
                            bool isShowHud, bool isPost, Success success, Fail fail) {
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/json, text/plain, text/json, text/javascript");
    if (isShowHud) hudShow();
    QNetworkReply* reply = nullptr;
    if (isPost) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray body =
            parameters ? QJsonDocument(*parameters).toJson(QJsonDocument::Compact) : QByteArray();
        reply = manager()->post(request, body);
    } else {
        QUrl withQuery(url);
        if (parameters) {
            QUrlQuery query;
            for (auto it = parameters->begin(); it != parameters->end(); ++it)
                query.addQueryItem(it.key(), it.value().toVariant().toString());
            withQuery.setQuery(query);
        }
        request.setUrl(withQuery);
        reply = manager()->get(request);
    }
    ReplyBounds::apply(reply, kMaxAnswerBytes, overallTimeoutMs());
    connect(reply, &QNetworkReply::finished, this, [this, reply, isShowHud, success, fail] {
        // The request counts as running until its block has run.
        const auto deliver = [this, reply, isShowHud, success,
                              fail](const std::optional<QJsonObject>& answer) {
            reply->deleteLater();
            if (isShowHud) {
                --showHudCount_;
                if (showHudCount_ <= 0) {
                    showHudCount_ = 0;
                    hudHide();
                }
            }
            if (answer) {
                if (success) success(*answer);
            } else if (fail) {
                fail();
            }
        };
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 ||
            !acceptableContentType(reply)) {
            deliver(std::nullopt);
            return;
        }
        const QByteArray data = reply->readAll();
        if (data.size() < kReadAsideBytes) {
            deliver(readAnswer(data));
            return;
        }
        // A long answer (a big list) is read aside, so the screen keeps moving meanwhile.
        auto* watcher = new QFutureWatcher<std::optional<QJsonObject>>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [watcher, deliver] {
            watcher->deleteLater();
            deliver(watcher->result());
        });
        watcher->setFuture(QtConcurrent::run([data] { return readAnswer(data); }));
    });
}

void VTNetworkingTool::hudShow() {
    Window* window = Application::shared().keyWindow();
    if (!hud_ && window) hud_ = new ProgressHUD(window);
    if (!hud_) return;
    if (window && hud_->parentWidget() != window) {
        hud_->setParent(window);
    }
    hud_->raise();
    hud_->showAnimated(true);
}

void VTNetworkingTool::hudHide() {
    if (hud_) hud_->hideAnimated(true);
}

QString VTNetworkingTool::dictionaryToJson(const QJsonObject& dictionary) {
    return QString::fromUtf8(QJsonDocument(dictionary).toJson(QJsonDocument::Indented));
}
