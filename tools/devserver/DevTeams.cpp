/*
 * Builds the demo world's promotion teams as JSON objects and keeps them in teams.json of the data
 * folder, starting from five seeded teams when the file gives none. TeamStore::load() reads the
 * file and puts each member's and creator's current nickname in place of the kept one; join() and
 * other callers change that array and hand it back to save(). createdTeam() shapes a user-made
 * team from the creator's identity answers. The seeded list is also built once, apart from the
 * file, to name the teams that post the market's tasks.
 */
#include "DevTeams.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <cmath>

#include "DevCategories.h"
#include "DevUsers.h"
#include "backend/FileStore.h"

namespace DevTeams {
QJsonObject member(qint64 userId, const QString& name) {
    return {{"userId", userId}, {"name", name}};
}

namespace {
// A member whom `inviter` brought into the team.
QJsonObject invitedBy(QJsonObject person, qint64 inviter) {
    // `person` is taken by value, so the caller's member object is left without the field.
    person.insert("invitedBy", inviter);
    return person;
}

// The invite code is "INV" followed by the id (301 gives "INV301"). Every team starts with no
// applicants, and only 301 has pending invited numbers. The fixed creation time is what
// createdTeam() overwrites.
QJsonObject demoTeam(qint64 compId, const QString& name, const QString& type, int joinType,
                     qint64 creatorId, const QString& creator, const QString& phone,
                     const QJsonArray& members, const QJsonArray& goods, const QJsonArray& cities,
                     int totle, int sucCount) {
    return {
        {"compId", compId},
        {"compName", name},
        {"type", type},
        {"joinType", joinType},
        {"creatorId", creatorId},
        {"userName", creator},
        {"userPhone", phone},
        {"createTime", "2016-08-12 09:30:00"},
        {"inviteCode", QString("INV%1").arg(compId)},
        {"members", members},
        {"applicants", QJsonArray()},
        // Numbers texted an invitation that their owners have not confirmed yet.
        {"invitedMobiles", compId == 301 ? QJsonArray{"13700000001", "13700000002"} : QJsonArray()},
        {"goodatList", goods},
        {"cityList", cities},
        {"totle", totle},
        {"sucCount", sucCount}};
}

QJsonObject share(const QString& title, double percent) {
    return {{"title", title}, {"percent", percent}};
}

// The demo user (10001) belongs to 301 and created 305; 302 may be joined by anyone, 303
// after the creator's check, 304 only by invitation.
QJsonArray initialTeams() {
    // The demo user is a plain member here, while two members record the demo user as their
    // inviter.
    const QJsonArray crowd{member(20001, "李明"),
                           member(10001, "演示用户"),
                           invitedBy(member(20011, "张伟"), 10001),
                           invitedBy(member(20012, "王静"), 10001),
                           member(20013, "刘洋"),
                           invitedBy(member(20014, "陈晨"), 20001),
                           member(20015, "杨帆")};
    return {
        demoTeam(301, "星火团队", "13", 2, 20001, "李明", "13912345678", crowd,
                 {share("地推", 45), share("扫码", 30), share("问卷", 12.5)},
                 {"上海市", "杭州市", "苏州市", "南京市", "宁波市", "无锡市"}, 128, 97),
        demoTeam(302, "蓝海推广", "1", 1, 20002, "王芳", "13812345678",
                 {member(20002, "王芳"), member(20021, "赵磊")}, {share("问卷", 60)}, {"北京市"}, 8,
                 1),
        demoTeam(303, "晨光地推", "2", 2, 20003, "周强", "13712345678", {member(20003, "周强")},
                 {share("派单", 80), share("地推", 20)}, {"广州市", "深圳市"}, 3, 2),
        demoTeam(304, "城市先锋", "3", 3, 20004, "吴敏", "13612345678", {member(20004, "吴敏")}, {},
                 {}, 0, 0),
        demoTeam(305, "演示推广团队", "1", 1, 10001, "演示用户", "13800138000",
                 {member(10001, "演示用户")}, {share("试吃", 100)}, {"北京市", "天津市"}, 2, 2),
    };
}

}  // namespace

namespace {
// The teams that post the market's tasks, made once: every task of the market asks for them.
const QJsonArray& postingTeams() {
    // Built on the first call and never reread, so teams created later or changed in teams.json do
    // not post tasks.
    static const QJsonArray teams = initialTeams();
    return teams;
}
}  // namespace

QJsonObject postingTeam(int taskIndex) {
    // Tasks take the teams in turn: with five teams, task 7 gets index 2 (team 303). Only the id
    // and the name are handed out.
    const QJsonObject team = postingTeams().at(taskIndex % postingTeams().size()).toObject();
    return {{"compId", team.value("compId")}, {"compName", team.value("compName")}};
}

int postingTeamCount() {
    return int(postingTeams().size());
}

namespace {
// The named categories of a comma-separated list of ids, in equal shares (to a tenth of a
// per cent, as the page shows them).
QJsonArray sharesOf(const QString& skuList) {
    // Ids that name no known category are left out before the shares are worked out, so the
    // remaining ones split the whole.
    QStringList names;
    for (const QString& id : skuList.split(',', Qt::SkipEmptyParts))
        if (const DevCategories::Category* category = DevCategories::categoryOf(id.toInt()))
            names.append(QString::fromUtf8(category->name));
    QJsonArray shares;
    // Three names give round(1000 / 3) / 10 = 33.3 each. With no names the loop never runs, so
    // there is no division by zero.
    for (const QString& name : names)
        shares.append(share(name, std::round(1000.0 / double(names.size())) / 10.0));
    return shares;
}
}  // namespace

QJsonObject createdTeam(qint64 compId, const QJsonObject& creator, const QJsonArray& cities) {
    // The team's name, join type (1 when absent), categories and picture come from the creator's
    // identity answers. The creator is the sole member, and the task counts start at 0.
    const QJsonObject answers = creator.value("identity").toObject();
    const qint64 userId = creator.value("userId").toInteger();
    const QString name = answers.value("userName").toString();
    QJsonObject team = demoTeam(compId, answers.value("pdName").toString(), "1",
                                answers.value("joinType").toInt(1), userId, name,
                                creator.value("mobile").toString(), {member(userId, name)},
                                sharesOf(answers.value("skuList").toString()), cities, 0, 0);
    // Replaces the fixed time that demoTeam() set with the moment of creation.
    team.insert("createTime", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    const QString picture = answers.value("compHeadPortrait").toString();
    // The picture field is set only when a picture was given.
    if (!picture.isEmpty()) team.insert(kPictureKey, picture);
    return team;
}

namespace {
constexpr char kTeamsFile[] = "teams.json";

// The teams with the name each member and each creator goes by now: their account's nickname
// (a member's name is kept as it was at joining), or the name kept for people without one.
QJsonArray withCurrentNames(QJsonArray teams, const QJsonArray& users) {
    // Users without a nickname are left out, so their people keep the stored name. A later entry
    // with the same id overwrites an earlier one.
    QHash<qint64, QString> names;
    for (const QJsonValue& value : users) {
        const QJsonObject user = value.toObject();
        const QString name = user.value("nickName").toString();
        if (!name.isEmpty()) names.insert(user.value("userId").toInteger(), name);
    }
    const auto nameOf = [&names](const QJsonValue& userId, const QJsonValue& kept) {
        return names.value(userId.toInteger(), kept.toString());
    };
    // toObject() gives copies, so each changed member and team must be assigned back through the
    // reference for the array to change.
    for (QJsonValueRef value : teams) {
        QJsonObject team = value.toObject();
        QJsonArray members = team.value("members").toArray();
        for (QJsonValueRef entry : members) {
            QJsonObject member = entry.toObject();
            member.insert("name", nameOf(member.value("userId"), member.value("name")));
            entry = member;
        }
        team.insert("members", members);
        team.insert("userName", nameOf(team.value("creatorId"), team.value("userName")));
        value = team;
    }
    return teams;
}
}  // namespace

TeamStore::TeamStore(const QString& dataDir) : dataDir_(dataDir) {}

QJsonArray TeamStore::load() const {
    // initialTeams is given to FileStore as the fallback list. Names are refreshed on each load
    // and reach the file only when the loaded array is saved again.
    return withCurrentNames(backend::FileStore(dataDir_).readArray(kTeamsFile, initialTeams),
                            DevUsers::load(dataDir_));
}

bool TeamStore::save(const QJsonArray& teams) const {
    return backend::FileStore(dataDir_).write(kTeamsFile, teams);
}

// Gives the first team with that id, or -1.
qsizetype indexOf(const QJsonArray& teams, qint64 compId) {
    for (qsizetype i = 0; i < teams.size(); ++i)
        if (teams.at(i).toObject().value("compId").toInteger() == compId) return i;
    return -1;
}

// An unknown team gives false. A user who is already a member gives true without a write.
// Otherwise the result is whether the file took the change.
bool join(const QString& dataDir, qint64 compId, const QJsonObject& user) {
    const TeamStore store(dataDir);
    QJsonArray teams = store.load();
    const qsizetype at = indexOf(teams, compId);
    if (at < 0) return false;
    const qint64 userId = user.value("userId").toInteger();
    QJsonObject team = teams.at(at).toObject();
    QJsonArray members = team.value("members").toArray();
    if (containsUser(members, userId)) return true;
    // The member keeps the nickname they had at joining.
    members.append(member(userId, user.value("nickName").toString()));
    team.insert("members", members);
    QJsonArray applicants = team.value("applicants").toArray();
    // Counts down so that removing an entry does not skip the next one. Every copy of the id is
    // dropped.
    for (qsizetype i = applicants.size() - 1; i >= 0; --i)
        if (applicants.at(i).toInteger() == userId) applicants.removeAt(i);
    team.insert("applicants", applicants);
    teams.replace(at, team);
    return store.save(teams);
}

// Entries may be member objects with a "userId" field, or bare ids such as applicants.
bool containsUser(const QJsonArray& people, qint64 userId) {
    for (const QJsonValue& person : people)
        if ((person.isObject() ? person.toObject().value("userId") : person).toInteger() == userId)
            return true;
    return false;
}

}  // namespace DevTeams
