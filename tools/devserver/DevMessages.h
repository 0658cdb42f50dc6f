#pragma once
#include <QJsonObject>
#include <QString>

// The users' messages of the demo world, kept in messages.json of the data folder (made with
// the demo user's notices on first use), each user's newest first.
namespace DevMessages {
// A notice of `type` from the demo world's helper, about the record `extraId`.
QJsonObject notice(qint64 ts, const QString& type, const QString& title, const QString& content,
                   const QString& extraId, const QString& compId = QString(),
                   const QString& compName = QString());
// Puts a notice of now first in the user's messages. False when they could not be written.
bool post(const QString& dataDir, qint64 userId, const QString& type, const QString& title,
          const QString& content, const QString& extraId);
}  // namespace DevMessages
