#pragma once
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrlQuery;

// One question at a time to the map service: a GET of Settings::mapBaseUrl() + path with
// its query, answered once with an error code and the answer's "result". The service
// answers {"status": 0, "result": ...}; another status means that nothing is known.
class MapServiceRequest : public QObject {
    Q_OBJECT
public:
    // The codes every search of the map kit reports.
    enum ErrorCode { NoError = 0, ResultNotFound = 1, NetworkError = 2, BadAnswer = 3 };
    using Answer = std::function<void(int errorCode, const QJsonValue& result)>;

    explicit MapServiceRequest(QObject* parent = nullptr);

    // Starts the question; false when one is already under way. `answer` runs once, after
    // this request is free for the next one.
    bool get(const QString& path, const QUrlQuery& query, Answer answer);

private:
    void finished(QNetworkReply* reply, const Answer& answer);
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
};
