#include "services/VTNetworkingTool.h"

#include <QFutureWatcher>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QThread>
#include <QUrlQuery>
#include <QtConcurrent>

#include "platform/ApiCookieJar.h"
#include "platform/Application.h"
#include "platform/BoundedNetwork.h"
#include "platform/LogCategories.h"
#include "platform/ReplyBounds.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "services/ProgressHUD.h"

Q_LOGGING_CATEGORY(lcNet, "vantiro.net")

namespace {
// Silence longer than this ends a request (the network manager bounds its whole length).
constexpr int kTimeoutMs = 10000;
// No API answer is longer; a longer one fails as the transport does.
constexpr qint64 kMaxAnswerBytes = BoundedNetworkAccessManager::kMaxAnswerBytes;
// Answers at least this long are read on a worker thread.
constexpr qint64 kReadAsideBytes = 256 * 1024;

// An answer's body read as JSON, with what went wrong reading it.
struct ParsedAnswer {
    QJsonDocument document;
    QJsonParseError error{};
};

ParsedAnswer parseAnswer(const QByteArray& data) {
    ParsedAnswer answer;
    answer.document = QJsonDocument::fromJson(data, &answer.error);
    return answer;
}

bool acceptableContentType(const QNetworkReply* reply) {
    const QString header = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QString mime = header.section(';', 0, 0).trimmed().toLower();
    return mime == "application/json" || mime == "text/plain" || mime == "text/json" ||
           mime == "text/javascript";
}

constexpr const char* kCancelledProperty = "vantiroCancelled";

// Why a finished reply is no success, or nothing when it is one.
std::optional<RequestError> failureOf(QNetworkReply* reply, const QJsonParseError& parseError,
                                      const QJsonDocument& document) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    RequestError error;
    error.httpStatus = status;
    if (ReplyBounds::tooLarge(reply)) {
        error.kind = RequestError::TooLarge;
        error.detail = QStringLiteral("over %1 bytes").arg(kMaxAnswerBytes);
        return error;
    }
    switch (reply->error()) {
        case QNetworkReply::NoError:
            break;
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::TimeoutError:
            error.kind = RequestError::TimedOut;
            error.detail = reply->errorString();
            return error;
        default:
            // An error status comes with an answer; anything else means none came.
            if (status == 0) {
                error.kind = RequestError::NoAnswer;
                error.detail = reply->errorString();
                return error;
            }
            break;
    }
    if (status < 200 || status > 299) {
        error.kind = RequestError::HttpStatus;
        return error;
    }
    if (!acceptableContentType(reply)) {
        error.kind = RequestError::NotJson;
        error.detail = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        return error;
    }
    if (parseError.error != QJsonParseError::NoError) {
        error.kind = RequestError::NotJson;
        error.detail = parseError.errorString();
        return error;
    }
    if (!document.isObject()) {
        error.kind = RequestError::NotObject;
        return error;
    }
    return std::nullopt;
}
}  // namespace

VTNetworkingTool* VTNetworkingTool::sharedInstance() {
    return SingleInstance<VTNetworkingTool>::get(
        [] { return onMainThread(new VTNetworkingTool()); }, &VTNetworkingTool::resetForTesting);
}

void VTNetworkingTool::resetForTesting() {
    VTNetworkingTool* tool = SingleInstance<VTNetworkingTool>::existing();
    if (tool && tool->hud_) delete tool->hud_.data();
    SingleInstance<VTNetworkingTool>::reset();
}

QString VTNetworkingTool::apiHost() {
    return Settings::apiBaseUrl();
}

QNetworkAccessManager* VTNetworkingTool::manager() {
    if (!manager_) {
        manager_ = new BoundedNetworkAccessManager(kMaxAnswerBytes, this);
        ApiCookieJar* jar = ApiCookieJar::instance();
        manager_->setCookieJar(jar);
        // The jar outlives every manager.
        if (jar->parent() == manager_) jar->setParent(nullptr);
    }
    return manager_;
}

void VTNetworkingTool::requestWithHost(const QString& host, const QString& methodName,
                                       const std::optional<QJsonObject>& parameters, bool isShowHud,
                                       int type, Success success, Fail fail) {
    request(Owner{}, host, methodName, parameters, isShowHud, type, std::move(success),
            std::move(fail));
}

void VTNetworkingTool::postWithHost(const QString& host, const QString& methodName,
                                    const std::optional<QJsonObject>& parameters, bool isShowHud,
                                    Success success, Fail fail) {
    request(Owner{}, host, methodName, parameters, isShowHud, POST, std::move(success),
            std::move(fail));
}

void VTNetworkingTool::post(const QString& methodName, const QJsonObject& parameters,
                            bool isShowHud, Success success, Fail fail) {
    request(Owner{}, apiHost(), methodName, parameters, isShowHud, POST, std::move(success),
            std::move(fail));
}

void VTNetworkingTool::requestWithHost(QObject* owner, const QString& host,
                                       const QString& methodName,
                                       const std::optional<QJsonObject>& parameters, bool isShowHud,
                                       int type, Success success, Fail fail) {
    request(Owner{true, owner}, host, methodName, parameters, isShowHud, type, std::move(success),
            std::move(fail));
}

void VTNetworkingTool::postWithHost(QObject* owner, const QString& host, const QString& methodName,
                                    const std::optional<QJsonObject>& parameters, bool isShowHud,
                                    Success success, Fail fail) {
    request(Owner{true, owner}, host, methodName, parameters, isShowHud, POST, std::move(success),
            std::move(fail));
}

void VTNetworkingTool::post(QObject* owner, const QString& methodName,
                            const QJsonObject& parameters, bool isShowHud, Success success,
                            Fail fail) {
    request(Owner{true, owner}, apiHost(), methodName, parameters, isShowHud, POST,
            std::move(success), std::move(fail));
}

void VTNetworkingTool::request(const Owner& owner, const QString& host, const QString& methodName,
                               const std::optional<QJsonObject>& parameters, bool isShowHud,
                               int type, Success success, Fail fail) {
    if (type != POST && type != GET) return;
    if (QThread::currentThread() != thread()) {
        // Requests from other threads are sent, and answered, on the GUI thread.
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                request(owner, host, methodName, parameters, isShowHud, type, success, fail);
            },
            Qt::QueuedConnection);
        return;
    }
    // An owner that is gone before the request leaves gets nothing sent for it.
    if (owner.given && !owner.object) return;
    if (isShowHud) ++showHudCount_;
    send(owner, QStringLiteral("%1%2").arg(host, methodName), parameters, isShowHud, type == POST,
         std::move(success), std::move(fail));
}

void VTNetworkingTool::send(const Owner& owner, const QString& url,
                            const std::optional<QJsonObject>& parameters, bool isShowHud,
                            bool isPost, Success success, Fail fail) {
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/json, text/plain, text/json, text/javascript");
    // The answer's cookies (a sign-in's session) are kept when it is delivered, not as its
    // headers come: a request cancelled by then, such as a sign-in dropped at a sign-out, keeps
    // none, even when its answer had come in before it was cancelled.
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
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
    if (owner.given) {
        // The owner's end cancels the request: abort() finishes a running reply at once. A reply
        // that has already failed finishes by itself; aborting it would fail it a second time.
        connect(owner.object.data(), &QObject::destroyed, reply, [reply] {
            reply->setProperty(kCancelledProperty, true);
            if (reply->error() == QNetworkReply::NoError) reply->abort();
        });
    }
    // Only the path goes into the log: a GET's query may carry what must not be logged.
    const QString path = QUrl(url).path();
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, isShowHud, success = std::move(success), fail = std::move(fail), path] {
                // The request counts as running until its block has run.
                const auto deliver = [this, reply, isShowHud, success, fail,
                                      path](const ParsedAnswer& answer) {
                    reply->deleteLater();
                    if (isShowHud) endHud();
                    if (reply->property(kCancelledProperty).toBool()) {
                        qCDebug(lcNet) << "cancelled with its owner:" << path;
                        return;
                    }
                    keepCookies(reply);
                    if (const std::optional<RequestError> error =
                            failureOf(reply, answer.error, answer.document)) {
                        qCWarning(lcNet).noquote()
                            << "request failed:" << path << "-" << error->describe();
                        fail(*error);
                        return;
                    }
                    if (success) success(answer.document.object());
                };
                // A cancelled reply is closed: nothing of it is read.
                if (reply->property(kCancelledProperty).toBool()) {
                    deliver({});
                    return;
                }
                // A reply ended by its time-out or its bounds is closed: it has nothing to read.
                const QByteArray data = reply->isReadable() ? reply->readAll() : QByteArray();
                if (data.size() < kReadAsideBytes || reply->error() != QNetworkReply::NoError) {
                    deliver(parseAnswer(data));
                    return;
                }
                // A long answer (a big list) is read aside, so the screen keeps moving meanwhile.
                auto* watcher = new QFutureWatcher<ParsedAnswer>(this);
                connect(watcher, &QFutureWatcherBase::finished, this, [watcher, deliver] {
                    watcher->deleteLater();
                    deliver(watcher->result());
                });
                watcher->setFuture(QtConcurrent::run([data] { return parseAnswer(data); }));
            });
}

void VTNetworkingTool::keepCookies(const QNetworkReply* reply) {
    const QVariant cookies = reply->header(QNetworkRequest::SetCookieHeader);
    if (cookies.isValid())
        manager()->cookieJar()->setCookiesFromUrl(cookies.value<QList<QNetworkCookie>>(),
                                                  reply->url());
}

void VTNetworkingTool::endHud() {
    --showHudCount_;
    if (showHudCount_ <= 0) {
        showHudCount_ = 0;
        hudHide();
    }
}

void VTNetworkingTool::hudHold() {
    ++showHudCount_;
    hudShow();
}

void VTNetworkingTool::hudRelease() {
    endHud();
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
