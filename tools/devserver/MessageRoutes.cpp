// The messages of the demo world: notices of every type for each user, paged newest first
// by a time-stamp cursor, read and deleted; team invitations answered; the unread count.
#include <QDateTime>
#include <QJsonArray>
#include <algorithm>
#include <optional>

#include "DevMessages.h"
#include "DevRoutes.h"
#include "DevTeams.h"
#include "DevUsers.h"
#include "backend/FileStore.h"

using backend::Request;
using backend::Response;

namespace {
constexpr int kPageSize = 10;
constexpr int kOpen = 0;
constexpr int kRefused = 125;
constexpr int kAccepted = 126;

using DevMessages::notice;

// The demo user's notices, one a day back from now, of every type; the invitations are to
// teams the demo user is not in: one that takes members after its creator's check, one that
// takes them only by invitation. The notices of cases tell of seeded cases in the state they
// speak of (DevCases): one sent back for changes, one finished and paid, one taken back.
QJsonArray demoMessages() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 day = 24LL * 3600 * 1000;
    QJsonArray list{
        notice(now - 1 * day, "3041", "工单审核未通过",
               "您提交的工单未通过审核，请修改后重新提交。", "90006"),
        notice(now - 2 * day, "3040", "佣金已发放", "您的工单已审核通过，佣金已发放。", "90010"),
        notice(now - 3 * day, "301", "新任务推荐", "有一个适合您的新任务，快来看看吧。", "5003"),
        notice(now - 4 * day, "305", "团队邀请", "晨光地推邀请您加入团队。", "7001", "303",
               "晨光地推"),
        notice(now - 5 * day, "103", "入队邀请",
               "城市先锋邀请您加入，详情见 www.example.com 或 https://example.com/team。", "7002",
               "304", "城市先锋"),
        notice(now - 6 * day, "101", "系统公告",
               "Tavik 新版本已发布，更新内容请访问 https://example.com/news 查看。", "0"),
        notice(now - 7 * day, "3042", "工单已撤回", "您撤回了一份工单。", "90001"),
        notice(now - 8 * day, "301", "任务已下架", "您关注的任务已结束。", "999999"),
    };
    for (int i = 0; i < 14; ++i)
        list.append(notice(now - (9 + i) * day, "101", QString("活动通知 %1").arg(i + 1),
                           "本周末门店活动火热进行中，欢迎参与。", "0"));
    return list;
}

// messages.json: each user's messages, newest first; invitations.json: the state of each
// invitation record.
constexpr char kMessagesFile[] = "messages.json";
constexpr char kInvitationsFile[] = "invitations.json";
QJsonObject initialMessages() {
    return {{"10001", demoMessages()}};
}
QJsonObject initialInvitations() {
    return {{"7001", kOpen}, {"7002", kOpen}};
}

// Every user's messages, by user id.
QJsonObject allMessages(const QString& dataDir) {
    return backend::FileStore(dataDir).readObject(kMessagesFile, initialMessages);
}

// The user's message that invites them by the invitation record `id` (naming the team under
// "compId"), or an empty object.
QJsonObject invitation(const QString& dataDir, qint64 userId, const QString& id) {
    for (const QJsonValue& entry : allMessages(dataDir).value(QString::number(userId)).toArray()) {
        const QJsonObject message = entry.toObject();
        const QString type = message.value("type").toString();
        if ((type == "305" || type == "103") && message.value("extraId").toString() == id)
            return message;
    }
    return QJsonObject();
}
}  // namespace

namespace DevMessages {
QJsonObject notice(qint64 ts, const QString& type, const QString& title, const QString& content,
                   const QString& extraId, const QString& compId, const QString& compName) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(ts / 1000);
    return {{"newsId", QString::number(ts)},
            {"ts", ts},
            {"create", when.toString("yyyy/MM/dd HH:mm:ss")},
            {"type", type},
            {"title", title},
            {"content", content},
            {"readflag", "0"},
            {"extraId", extraId},
            {"compId", compId},
            {"compName", compName},
            {"compAvator", ""},
            {"userName", "Tavik小助手"},
            {"userAvator", ""},
            {"userId", "10001"}};
}

bool post(const QString& dataDir, qint64 userId, const QString& type, const QString& title,
          const QString& content, const QString& extraId) {
    QJsonObject all = allMessages(dataDir);
    QJsonArray list = all.value(QString::number(userId)).toArray();
    // Newest first, and no two with one time stamp (the stamp is the message's id).
    qint64 ts = QDateTime::currentMSecsSinceEpoch();
    if (!list.isEmpty()) ts = std::max(ts, list.first().toObject().value("ts").toInteger() + 1);
    QJsonObject entry = notice(ts, type, title, content, extraId);
    entry.insert("userId", QString::number(userId));
    list.prepend(entry);
    all.insert(QString::number(userId), list);
    return backend::FileStore(dataDir).write(kMessagesFile, all);
}
}  // namespace DevMessages

DEV_ROUTES(messageRoutes) {
    const QString dataDir = ctx.dataDir;

    ctx.api("News/list", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        const qint64 cursor = request.json.value("ts").toInteger();
        const QJsonArray all = allMessages(dataDir).value(QString::number(userId)).toArray();
        QJsonArray page;
        for (const QJsonValue& entry : all) {
            if (page.size() == kPageSize) break;
            if (cursor == 0 || entry.toObject().value("ts").toInteger() < cursor)
                page.append(entry);
        }
        const qint64 next = page.isEmpty() ? 0 : page.last().toObject().value("ts").toInteger();
        return Response::envelope(0, "", QJsonObject{{"result", page}, {"nextTs", next}});
    });

    ctx.api("News/number", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        int unread = 0;
        for (const QJsonValue& entry :
             allMessages(dataDir).value(QString::number(userId)).toArray())
            unread += entry.toObject().value("readflag").toString() == "0";
        return Response::envelope(0, "", QJsonObject{{"unreadNum", unread}});
    });

    // Reading and deleting change the user's stored list: the message as it was found (empty
    // for none), nothing when the change could not be kept.
    const auto change = [dataDir](qint64 userId, const QString& newsId,
                                  bool remove) -> std::optional<QJsonObject> {
        QJsonObject all = allMessages(dataDir);
        QJsonArray list = all.value(QString::number(userId)).toArray();
        QJsonObject found;
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject entry = list.at(i).toObject();
            if (entry.value("newsId").toString() != newsId) continue;
            if (remove) {
                list.removeAt(i);
            } else {
                entry.insert("readflag", "1");
                list.replace(i, entry);
            }
            found = entry;
            break;
        }
        if (found.isEmpty()) return found;
        all.insert(QString::number(userId), list);
        if (!backend::FileStore(dataDir).write(kMessagesFile, all)) return std::nullopt;
        return found;
    };

    ctx.api("News/readNewsContent", [change](const Request& request) {
        const qint64 userId = userNamedIn(request, "userId");
        if (!signedInAs(request, userId)) return notSignedIn();
        const std::optional<QJsonObject> found =
            change(userId, request.json.value("newsId").toString(), false);
        if (!found) return Response::envelope(9, "保存失败");
        if (found->isEmpty()) return Response::envelope(2, "消息不存在");
        return Response::envelope(0, "", *found);
    });

    ctx.api("News/deleteNews", [change](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        const std::optional<QJsonObject> found =
            change(userId, request.json.value("newsId").toString(), true);
        if (!found) return Response::envelope(9, "保存失败");
        if (found->isEmpty()) return Response::envelope(2, "消息不存在");
        return Response::envelope(0, "删除成功");
    });

    // The state of an invitation as the answer's code: 0 open, 125 refused, 126 accepted.
    // Only for the invitations of the session's user.
    ctx.api("User/ConfirmUserDept", [dataDir](const Request& request) {
        const QString id = request.json.value("id").toVariant().toString();
        const qint64 userId = sessionUserOf(request);
        if (userId == 0) return notSignedIn();
        if (invitation(dataDir, userId, id).isEmpty()) return Response::envelope(2, "邀请不存在");
        const QJsonValue state =
            backend::FileStore(dataDir).readObject(kInvitationsFile, initialInvitations).value(id);
        if (state.isUndefined()) return Response::envelope(2, "邀请不存在");
        const int code = state.toInt();
        return Response::envelope(code, code == kOpen      ? ""
                                        : code == kRefused ? "已拒绝"
                                                           : "已接受");
    });

    // An accepted invitation makes the user a member of the team, whatever its join rule.
    ctx.api("User/UpdateUserDept", [dataDir](const Request& request) {
        const QString id = request.json.value("id").toVariant().toString();
        const qint64 userId = sessionUserOf(request);
        if (userId == 0) return notSignedIn();
        const QJsonObject message = invitation(dataDir, userId, id);
        if (message.isEmpty()) return Response::envelope(2, "邀请不存在");
        const backend::FileStore files(dataDir);
        QJsonObject all = files.readObject(kInvitationsFile, initialInvitations);
        if (!all.contains(id)) return Response::envelope(2, "邀请不存在");
        if (all.value(id).toInt() != kOpen) return Response::envelope(3, "邀请已处理");
        const bool accepted = request.json.value("stat").toInteger() == 1;
        const qint64 compId = message.value("compId").toString().toLongLong();
        const DevTeams::TeamStore teams(dataDir);
        const QJsonArray teamsBefore = teams.load();
        if (accepted && DevTeams::indexOf(teamsBefore, compId) < 0)
            return Response::envelope(2, "团队不存在");
        if (accepted &&
            !DevTeams::join(dataDir, compId, DevUsers::findById(DevUsers::load(dataDir), userId)))
            return Response::envelope(9, "保存失败");
        all.insert(id, accepted ? kAccepted : kRefused);
        if (!files.write(kInvitationsFile, all)) {
            // The membership goes with the invitation's answer.
            if (accepted) teams.save(teamsBefore);
            return Response::envelope(9, "保存失败");
        }
        return Response::envelope(0, "");
    });
}
