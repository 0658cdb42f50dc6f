/*
 * Analytics state lives in one lazily built static. start records the app key and version. Each
 * event is kept in memory and also appended as one compact JSON line to analytics.jsonl in the
 * caches folder. Events are recorded even without start, with an empty version.
 */
#include "kits/AnalyticsKit.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Home.h"

namespace {
struct AnalyticsState {
    bool started = false;
    QString appKey;
    QString version;
    QList<AnalyticsKit::Event> events;
};
AnalyticsState& analyticsState() {
    static AnalyticsState value;
    return value;
}

// The in-memory list gets the event even when the file cannot be opened.
void append(const AnalyticsKit::Event& e) {
    analyticsState().events.append(e);
    QFile file(Home::caches() + "/analytics.jsonl");
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) return;
    QJsonObject line{{"event", e.name},
                     {"time", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                     {"version", analyticsState().version}};
    // The label key is written only for a non-null label, so the one-argument event writes none.
    if (!e.label.isNull()) line.insert("label", e.label);
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n");
}
}  // namespace

// The third argument is ignored.
void AnalyticsKit::start(const QString& appKey, const QString& version, bool) {
    analyticsState().started = true;
    analyticsState().appKey = appKey;
    analyticsState().version = version;
}

bool AnalyticsKit::isStarted() {
    return analyticsState().started;
}
void AnalyticsKit::event(const QString& name) {
    append({name, QString()});
}
void AnalyticsKit::event(const QString& name, const QString& label) {
    append({name, label});
}
QList<AnalyticsKit::Event> AnalyticsKit::events() {
    return analyticsState().events;
}
void AnalyticsKit::resetForTesting() {
    // Replaces the whole state, so started and the event list are reset together.
    analyticsState() = AnalyticsState();
}
