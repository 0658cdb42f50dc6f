#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The teams of the demo world, kept in teams.json of the data folder (made with the demo
// teams on first use): each team with its creator, members (who invited whom), applicants,
// numbers invited by text, join rule, counters, shares and cities.
namespace DevTeams {
class TeamStore {
public:
    explicit TeamStore(const QString& dataDir);
    QJsonArray load() const;
    void save(const QJsonArray& teams) const;

private:
    QString path_;
};

QJsonObject member(qint64 userId, const QString& name);
// The position of the team with the id, or -1.
qsizetype indexOf(const QJsonArray& teams, qint64 compId);
// Whether the list (of member objects or of ids) holds the user.
bool containsUser(const QJsonArray& people, qint64 userId);
}  // namespace DevTeams
