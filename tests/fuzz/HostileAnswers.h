#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator>

#include "backend/BackendServer.h"

// Turns a well-formed answer of the back end into a hostile one: values swapped for
// extreme numbers and texts or for values of the wrong type, lists grown huge, members
// dropped, the body replaced by junk, or the answer replaced by an HTTP fault. One seeded
// generator, so a run can be repeated.
class HostileAnswers {
public:
    explicit HostileAnswers(quint32 seed) : random_(seed) {}

    // A hostile form of `valid` (the answer of the dev back end to the same request).
    backend::Response mutate(const backend::Response& valid);
    // A hostile form of a frame of the chat service, as the text that goes out.
    QString mutateFrame(const QJsonObject& frame);

    // The extreme values every reader must survive.
    static QJsonArray extremeValues();

private:
    int below(int n) { return int(random_.bounded(n)); }
    QJsonValue mutateValue(const QJsonValue& value, int depth);
    QJsonValue extreme();
    QJsonValue wrongType(const QJsonValue& value);
    QJsonArray grown(const QJsonArray& list);
    QByteArray junk();

    QRandomGenerator random_;
    int chance_ = 3;        // one value in `chance_` is changed
    bool growAll_ = false;  // every list is grown
};
