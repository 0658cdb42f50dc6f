#include "kits/AnalyticsKit.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Home.h"

namespace {
struct State {
    bool started = false;
    QString appKey;
    QString version;
    QList<AnalyticsKit::Event> events;
};
State& state() {
    static State value;
    return value;
}

void append(const AnalyticsKit::Event& e) {
    state().events.append(e);
    QFile file(Home::caches() + "/analytics.jsonl");
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) return;
    QJsonObject line{{"event", e.name},
                     {"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                     {"version", state().version}};
    if (!e.label.isNull()) line.insert("label", e.label);
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n");
}
}  // namespace

void AnalyticsKit::start(const QString& appKey, const QString& version, bool) {
    state().started = true;
    state().appKey = appKey;
    state().version = version;
}

bool AnalyticsKit::isStarted() {
    return state().started;
}
void AnalyticsKit::event(const QString& name) {
    append({name, QString()});
}
void AnalyticsKit::event(const QString& name, const QString& label) {
    append({name, label});
}
QList<AnalyticsKit::Event> AnalyticsKit::events() {
    return state().events;
}
void AnalyticsKit::resetForTesting() {
    state() = State();
}
