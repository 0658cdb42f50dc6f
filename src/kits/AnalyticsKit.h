#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Usage analytics: click events by name, with or without a label, appended to
// <home>/Library/Caches/analytics.jsonl.
class AnalyticsKit {
public:
    struct Event {
        QString name;
        QString label;
    };
    static void start(const QString& appKey, const QString& version, bool logEnabled);
    static bool isStarted();
    static void event(const QString& name);
    static void event(const QString& name, const QString& label);
    // The events logged by this process, oldest first.
    static QList<Event> events();
    static void resetForTesting();
};
