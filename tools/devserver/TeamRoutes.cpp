// The teams of the demo world, kept in teams.json of the data folder: each team with its
// creator, members, applicants, join rule, counters, shares and cities. A team's page, the
// user's own teams, the search by name, phone or id, joining (directly or by application)
// and leaving change the store for later requests. Every request that names a user must
// come from that user's session; team pictures are served as images.
#include <QJsonArray>

#include "DevPictures.h"
#include "DevRoutes.h"
#include "DevTeams.h"
#include "DevUsers.h"

using backend::Request;
using backend::Response;
using DevPictures::hostOf;
using DevTeams::containsUser;
using DevTeams::indexOf;
using DevTeams::TeamStore;

namespace {
const QString kPicturePath = QStringLiteral("/teams/picture/");

// The picture the team's creator gave it, from the storage, or one of its number.
QString pictureOf(const Request& request, const QJsonObject& team) {
    const QString key = team.value(DevTeams::kPictureKey).toString();
    if (!key.isEmpty()) return hostOf(request) + "/images/" + key;
    return hostOf(request) + kPicturePath + QString::number(team.value("compId").toInteger()) +
           ".svg";
}

// A team as the lists send it.
QJsonObject listEntry(const Request& request, const QJsonObject& team) {
    return {{"compId", team.value("compId")},           {"compName", team.value("compName")},
            {"headPortrait", pictureOf(request, team)}, {"userName", team.value("userName")},
            {"userPhone", team.value("userPhone")},     {"type", team.value("type")},
            {"inviteCode", team.value("inviteCode")}};
}

// A team as its page reads it; "insideType" tells the user's relation: 1 member, 2 applied.
QJsonObject pageOf(const Request& request, const QJsonObject& team, qint64 userId) {
    QJsonArray avatars;
    for (const QJsonValue& person : team.value("members").toArray())
        avatars.append(
            QJsonObject{{"name", person.toObject().value("name")}, {"headportrait", ""}});
    const QJsonArray members = team.value("members").toArray();
    const int inside = containsUser(members, userId)                              ? 1
                       : containsUser(team.value("applicants").toArray(), userId) ? 2
                                                                                  : 0;
    return {{"compName", team.value("compName")},
            {"compID", team.value("compId")},
            {"userName", team.value("userName")},
            {"userPhone", team.value("userPhone")},
            {"hreadPortrait", pictureOf(request, team)},
            {"createTime", team.value("createTime")},
            {"inviteCode", team.value("inviteCode")},
            {"type", team.value("type")},
            {"userCount", members.size()},
            {"goodatList", team.value("goodatList")},
            {"joinType", team.value("joinType")},
            {"insideType", inside},
            {"userList", avatars},
            {"cityList", team.value("cityList")},
            {"totle", team.value("totle")},
            {"sucCount", team.value("sucCount")}};
}

Response noTeam() {
    return Response::envelope(2, "团队不存在");
}

Response teamPicture(const QString& path) {
    bool ok = false;
    const qint64 compId = path.section('/', -1).section('.', 0, 0).toLongLong(&ok);
    // No team has a negative id (nor could one pick a colour with it).
    if (!ok || compId < 0) return Response::notFound();
    static const char* const colours[] = {"#FF7403", "#3A8EE6", "#2BB673", "#9B59B6", "#E74C3C"};
    const QString svg = QString(
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\">"
                            "<rect width=\"80\" height=\"80\" fill=\"%1\"/>"
                            "<text x=\"40\" y=\"52\" fill=\"white\" font-size=\"32\" "
                            "text-anchor=\"middle\">%2</text></svg>")
                            .arg(colours[compId % 5])
                            .arg(compId % 100);
    return Response::bytes(svg.toUtf8(), "image/svg+xml");
}
}  // namespace

DEV_ROUTES(teamRoutes) {
    const QString dataDir = ctx.dataDir;

    // The message list asks for an inviting team's profile without naming the user.
    ctx.api("Comp/getCompInfo", [dataDir](const Request& request) {
        const bool namesUser = request.json.contains("userId");
        const qint64 userId = request.json.value("userId").toInteger();
        if (namesUser && !signedInAs(request, userId)) return notSignedIn();
        const QJsonArray teams = TeamStore(dataDir).load();
        const qsizetype at = indexOf(teams, request.json.value("compId").toInteger());
        if (at < 0) return noTeam();
        return Response::envelope(0, "", pageOf(request, teams.at(at).toObject(), userId));
    });

    ctx.api("Comp/getCompList", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        QJsonArray own;
        for (const QJsonValue& team : TeamStore(dataDir).load())
            if (containsUser(team.toObject().value("members").toArray(), userId))
                own.append(listEntry(request, team.toObject()));
        return Response::envelope(0, "", own);
    });

    // Teams whose name contains the text, or whose creator's phone or id is the text.
    ctx.api("Comp/searchComp", [dataDir](const Request& request) {
        const QString text = request.json.value("myValue").toString().trimmed();
        QJsonArray found;
        if (text.isEmpty()) return Response::envelope(0, "", found);
        for (const QJsonValue& value : TeamStore(dataDir).load()) {
            const QJsonObject team = value.toObject();
            if (team.value("compName").toString().contains(text) ||
                team.value("userPhone").toString() == text ||
                QString::number(team.value("compId").toInteger()) == text)
                found.append(listEntry(request, team));
        }
        return Response::envelope(0, "", found);
    });

    // "retObj": 1 joined or applied, 2 already applied; refused for members and for teams
    // that take invitations only.
    ctx.api("Comp/joinComp", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        TeamStore store(dataDir);
        QJsonArray teams = store.load();
        const qsizetype at = indexOf(teams, request.json.value("compId").toInteger());
        if (at < 0) return noTeam();
        QJsonObject team = teams.at(at).toObject();
        QJsonArray members = team.value("members").toArray();
        QJsonArray applicants = team.value("applicants").toArray();
        if (containsUser(members, userId)) return Response::envelope(3, "您已是该团队成员");
        if (containsUser(applicants, userId)) return Response::envelope(0, "", "2");
        const int joinType = team.value("joinType").toInt();
        if (joinType == 3) return Response::envelope(4, "该团队只允许邀请加入");
        if (joinType == 1) {
            const QJsonObject user = DevUsers::findById(DevUsers::load(dataDir), userId);
            if (!DevTeams::join(dataDir, team.value("compId").toInteger(), user))
                return Response::envelope(9, "保存失败");
            return Response::envelope(0, "", "1");
        }
        applicants.append(userId);
        team.insert("applicants", applicants);
        teams.replace(at, team);
        if (!store.save(teams)) return Response::envelope(9, "保存失败");
        return Response::envelope(0, "", "1");
    });

    // "retObj": 1 left, 2 the creator cannot leave, 3 nobody leaves the only team.
    ctx.api("Comp/exitComp", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        TeamStore store(dataDir);
        QJsonArray teams = store.load();
        const qsizetype at = indexOf(teams, request.json.value("compId").toInteger());
        if (at < 0) return noTeam();
        QJsonObject team = teams.at(at).toObject();
        QJsonArray members = team.value("members").toArray();
        if (!containsUser(members, userId)) return Response::envelope(5, "您不是该团队成员");
        if (team.value("creatorId").toInteger() == userId) return Response::envelope(0, "", "2");
        int memberships = 0;
        for (const QJsonValue& other : teams)
            if (containsUser(other.toObject().value("members").toArray(), userId)) ++memberships;
        if (memberships <= 1) return Response::envelope(0, "", "3");
        for (qsizetype i = members.size() - 1; i >= 0; --i)
            if (members.at(i).toObject().value("userId").toInteger() == userId) members.removeAt(i);
        team.insert("members", members);
        teams.replace(at, team);
        if (!store.save(teams)) return Response::envelope(9, "保存失败");
        return Response::envelope(0, "", "1");
    });

    ctx.server.route(kPicturePath + "*",
                     [](const Request& request) { return teamPicture(request.path); });
}
