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
    // The teams, each member and creator with an account named as that account is now.
    QJsonArray load() const;
    // False when the store could not be written.
    bool save(const QJsonArray& teams) const;

private:
    QString dataDir_;
};

QJsonObject member(qint64 userId, const QString& name);
// Where a team keeps the object key of the picture its creator gave it (in the storage's
// bucket); a team without one is shown a picture of its number.
inline constexpr char kPictureKey[] = "pictureKey";
// A team just created by `creator` (a user record of the users store, with the wizard's
// answers under "identity": the team's name, its join rule, the creator's name, the team's
// picture and the skills chosen): the creator its only member, its skills its shares in equal
// parts, covering the cities named.
QJsonObject createdTeam(qint64 compId, const QJsonObject& creator, const QJsonArray& cities);
// The position of the team with the id, or -1.
qsizetype indexOf(const QJsonArray& teams, qint64 compId);
// Makes the user (a user record of the users store) a member of the team in the store,
// whatever its join rule: a team anyone may join, or an invitation accepted. An application
// of theirs goes. True also when they are a member already; false when there is no such team
// or the store could not be written.
bool join(const QString& dataDir, qint64 compId, const QJsonObject& user);
// The demo team that posts the market's task of the index, as the team store first holds it
// ("compId", "compName"): the five demo teams in turn.
QJsonObject postingTeam(int taskIndex);
// How many demo teams post the market's tasks.
int postingTeamCount();
// Whether the list (of member objects or of ids) holds the user.
bool containsUser(const QJsonArray& people, qint64 userId);
}  // namespace DevTeams
