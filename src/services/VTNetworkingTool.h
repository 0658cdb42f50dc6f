#pragma once
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "services/FailBlock.h"
#include "services/ProgressHUD.h"
#include "services/RequestError.h"

class QNetworkAccessManager;
class QNetworkReply;

// The one API request tool: joins the API base URL and a method path, POSTs the
// parameters as JSON and calls exactly one block on the GUI thread; the failure block gets
// the reason. While requests that asked for it run, one shared busy overlay covers the key
// window. A request fails as the transport does after 10 s of silence, after 60 s in all, or
// when its answer is longer than 8 MiB (cut off as it arrives); long answers are read on a
// worker thread. A request made for an owner (a screen, a view, a tool) is cancelled when
// the owner is destroyed: it calls neither block, its share of the busy overlay ends, and
// none of its answer's cookies is kept (an answer's cookies are kept as it is delivered).
class VTNetworkingTool : public QObject {
    Q_OBJECT
public:
    using Success = std::function<void(const QJsonObject& answer)>;
    // Takes the reason, or nothing.
    using Fail = FailBlock;
    enum Type { GET = 0, POST = 1 };

    static VTNetworkingTool* sharedInstance();
    static void resetForTesting();
    // The API base URL of the settings; ends in "API/".
    static QString apiHost();

    // Type 1 POSTs; type 0 GETs; any other type does nothing. A missing `parameters` sends
    // no body. The answer must be a JSON object; anything else is a failure.
    void requestWithHost(const QString& host, const QString& methodName,
                         const std::optional<QJsonObject>& parameters, bool isShowHud, int type,
                         Success success, Fail fail);
    void postWithHost(const QString& host, const QString& methodName,
                      const std::optional<QJsonObject>& parameters, bool isShowHud, Success success,
                      Fail fail);
    // Shortcut for the API base URL.
    void post(const QString& methodName, const QJsonObject& parameters, bool isShowHud,
              Success success, Fail fail = {});

    // The same requests, made for `owner` and cancelled when it is destroyed.
    void requestWithHost(QObject* owner, const QString& host, const QString& methodName,
                         const std::optional<QJsonObject>& parameters, bool isShowHud, int type,
                         Success success, Fail fail);
    void postWithHost(QObject* owner, const QString& host, const QString& methodName,
                      const std::optional<QJsonObject>& parameters, bool isShowHud, Success success,
                      Fail fail);
    void post(QObject* owner, const QString& methodName, const QJsonObject& parameters,
              bool isShowHud, Success success, Fail fail = {});

    void hudShow();
    void hudHide();
    // A share of the busy overlay beyond the running requests (a request that waits to go
    // again keeps its screen busy): the overlay stays up until hudRelease() ends it.
    void hudHold();
    void hudRelease();
    qint64 showHudCount() const { return showHudCount_; }
    ProgressHUD* hud() const { return hud_; }

    // Pretty-printed JSON text of a dictionary.
    static QString dictionaryToJson(const QJsonObject& dictionary);

private:
    VTNetworkingTool() = default;
    struct Owner {
        bool given = false;
        QPointer<QObject> object;
    };
    void request(const Owner& owner, const QString& host, const QString& methodName,
                 const std::optional<QJsonObject>& parameters, bool isShowHud, int type,
                 Success success, Fail fail);
    void send(const Owner& owner, const QString& url, const std::optional<QJsonObject>& parameters,
              bool isShowHud, bool isPost, Success success, Fail fail);
    void endHud();
    // Keeps the cookies of a delivered answer.
    void keepCookies(const QNetworkReply* reply);
    QNetworkAccessManager* manager();
    QPointer<ProgressHUD> hud_;
    QNetworkAccessManager* manager_ = nullptr;
    qint64 showHudCount_ = 0;
};
