// Inviting members to a team: the member list of a team, the state of address-book numbers
// towards a team, the share records of the invitation channels, the short parameter that
// names the inviting user and team in an invitation link, the invitation page such a link
// opens, and the QR code of a link (made with libqrencode). Contact look-ups answer only
// numbers and states, and, like the short parameters, only to members of the team.
#include <qrencode.h>

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QStringList>
#include <memory>
#include <optional>

#include "DevPictures.h"
#include "DevRoutes.h"
#include "DevTeams.h"
#include "DevUsers.h"
#include "InviteShare.h"
#include "backend/FileStore.h"

using backend::Request;
using backend::Response;
using DevPictures::hostOf;
using DevTeams::containsUser;
using DevTeams::indexOf;
using DevTeams::TeamStore;

namespace {
const QStringList kChannels{"100905", "100901", "100903", "100906"};
// A section of an address book is checked at once; past this many numbers it is no book.
constexpr qsizetype kMaxMobiles = 5000;
constexpr int kMaxQrWidth = 1024;
constexpr qsizetype kMaxLinkLength = 2048;

// A team of the store (a team registered through the wizard is kept there too).
QJsonObject findTeam(const QString& dataDir, qint64 compId) {
    const QJsonArray teams = TeamStore(dataDir).load();
    const qsizetype at = indexOf(teams, compId);
    return at >= 0 ? teams.at(at).toObject() : QJsonObject();
}

// The phone number of a member: kept with the member, else the account's, else for the
// creator the one the team's page shows, else a demo one.
QString mobileOf(const QJsonArray& users, const QJsonObject& team, const QJsonObject& person) {
    const QString kept = person.value("mobile").toString();
    if (!kept.isEmpty()) return kept;
    const qint64 userId = person.value("userId").toInteger();
    const QString account = DevUsers::findById(users, userId).value("mobile").toString();
    if (!account.isEmpty()) return account;
    if (userId == team.value("creatorId").toInteger() && team.contains("userPhone"))
        return team.value("userPhone").toString();
    return QString("1391000%1").arg(userId % 10000, 4, 10, QLatin1Char('0'));
}

QJsonObject memberRecord(const QJsonArray& users, const QJsonObject& team,
                         const QJsonObject& person, qint64 asking) {
    const QJsonArray members = team.value("members").toArray();
    const qint64 inviter = person.value("invitedBy").toInteger();
    QString invitation;
    if (inviter != 0 && inviter == asking) {
        invitation = "我邀请的";
    } else if (inviter != 0) {
        for (const QJsonValue& other : members)
            if (other.toObject().value("userId").toInteger() == inviter)
                invitation = "由" + other.toObject().value("name").toString() + "邀请";
    }
    return {{"userId", person.value("userId")},
            {"name", person.value("name")},
            {"mobile", mobileOf(users, team, person)},
            {"headPortrait", ""},
            {"roleName", "成员"},
            {"roleLevel", 2},
            {"isInvitation", invitation}};
}

// The creator, then every other member (or only those the asking user invited).
Response memberList(const QString& dataDir, const Request& request) {
    const qint64 userId = request.json.value("userId").toInteger();
    if (!signedInAs(request, userId)) return notSignedIn();
    const QJsonObject team = findTeam(dataDir, request.json.value("compId").toInteger());
    if (team.isEmpty()) return Response::envelope(2, "团队不存在");
    const bool onlyMine = request.json.value("isMy").toInteger() == 1;
    const QJsonArray users = DevUsers::load(dataDir);
    const QJsonArray members = team.value("members").toArray();
    const qint64 creatorId = team.value("creatorId").toInteger();
    QJsonObject creator;
    QJsonArray list;
    for (const QJsonValue& value : members) {
        const QJsonObject person = value.toObject();
        QJsonObject record = memberRecord(users, team, person, userId);
        if (person.value("userId").toInteger() == creatorId) {
            record.insert("roleName", "创建人");
            record.insert("roleLevel", 1);
            creator = record;
            continue;
        }
        if (onlyMine && person.value("invitedBy").toInteger() != userId) continue;
        list.append(record);
    }
    if (onlyMine && list.isEmpty()) return Response::envelope(3, "暂无您邀请的成员");
    return Response::envelope(0, "", QJsonObject{{"regUser", creator}, {"userList", list}});
}

// "inviteState" per number: 1 a member of the team, 0 invited by text and not confirmed,
// 2 neither. Only a member of the team may ask.
Response contactStates(const QString& dataDir, const Request& request) {
    const qint64 userId = request.json.value("userId").toInteger();
    if (!signedInAs(request, userId)) return notSignedIn();
    const QJsonObject team = findTeam(dataDir, request.json.value("compId").toInteger());
    if (team.isEmpty()) return Response::envelope(2, "团队不存在");
    const QJsonArray members = team.value("members").toArray();
    if (!containsUser(members, userId)) return Response::envelope(4, "您不是该团队成员");
    const QStringList mobiles =
        request.json.value("mobiles").toString().split(',', Qt::SkipEmptyParts);
    if (mobiles.size() > kMaxMobiles) return Response::envelope(5, "号码太多");
    const QJsonArray users = DevUsers::load(dataDir);
    QSet<QString> inTeam;
    for (const QJsonValue& person : members)
        inTeam.insert(mobileOf(users, team, person.toObject()));
    QSet<QString> invited;
    for (const QJsonValue& mobile : team.value("invitedMobiles").toArray())
        invited.insert(mobile.toString());
    QJsonArray states;
    for (const QString& raw : mobiles) {
        const QString mobile = raw.trimmed();
        const int state = inTeam.contains(mobile) ? 1 : invited.contains(mobile) ? 0 : 2;
        states.append(QJsonObject{{"mobile", mobile}, {"inviteState", state}});
    }
    return Response::envelope(0, "", states);
}

// Short parameters issued so far: each names the inviting user and a team of theirs. The same
// invitation gets the same one; each inviter's kMaxShortParamsPerInviter newest are kept in
// the data folder (invitation-keys.json, each inviter's oldest first), so that a link or a
// saved QR code still opens after a restart and no inviter's keys push out another's. Their
// numbers go on from the data folder's counter and above every key kept, so that a key is
// never issued twice.
constexpr qsizetype kMaxShortParamsPerInviter = 100;
// The longest inviter or team id taken.
constexpr qsizetype kMaxShortParamField = 32;

class ShortParams {
public:
    explicit ShortParams(const QString& dataDir) : dataDir_(dataDir) {
        const QJsonArray kept =
            backend::FileStore(dataDir_).readArray(kKeysFile, [] { return QJsonArray(); });
        for (const QJsonValue& value : kept) {
            const QJsonObject entry = value.toObject();
            const QString inviter = entry.value("invitecode").toString();
            const QString team = entry.value("compId").toString();
            const QString key = entry.value("key").toString();
            if (numberOf(key) < 0 || issued_.contains(key) || inviter.isEmpty() ||
                inviter.size() > kMaxShortParamField || team.size() > kMaxShortParamField)
                continue;
            remember(key, inviter, team);
        }
    }

    // The inviting user and the team of a key ("invitecode", "compId"), empty for a key
    // not issued or no longer kept.
    QJsonObject fieldsOf(const QString& key) const { return issued_.value(key); }

    // The key of an invitation, or why there is none.
    struct Issued {
        std::optional<QString> key;  // none when no key is left or the new one was not kept
        bool exhausted = false;      // no key is left
    };

    // The key of the invitation, issued now when it has none.
    Issued keyOf(const QString& inviter, const QString& team) {
        if (const auto known = keyOfInvitation_.constFind(inviter + '/' + team);
            known != keyOfInvitation_.constEnd())
            return {*known};
        qint64 highest = 0;
        for (auto it = issued_.cbegin(); it != issued_.cend(); ++it)
            highest = std::max(highest, numberOf(it.key()));
        const Count number = nextCount(dataDir_, "invite-counter", highest);
        if (!number.value) return {std::nullopt, number.exhausted};
        const QString key = QString::number(*number.value, 36).toUpper().rightJustified(6, '0');
        const ShortParams before = *this;
        remember(key, inviter, team);
        if (!save()) {
            *this = before;
            return {};
        }
        return {key};
    }

private:
    // The number a key was made of, or -1.
    static qint64 numberOf(const QString& key) {
        bool ok = false;
        const qint64 number = key.toLongLong(&ok, 36);
        return ok && number > 0 ? number : -1;
    }

    // Keeps the key; the inviter's oldest one makes room when they hold the most kept.
    void remember(const QString& key, const QString& inviter, const QString& team) {
        QStringList& own = keysOfInviter_[inviter];
        if (own.size() >= kMaxShortParamsPerInviter) {
            const QJsonObject oldest = issued_.take(own.takeFirst());
            keyOfInvitation_.remove(inviter + '/' + oldest.value("compId").toString());
        }
        issued_.insert(key, QJsonObject{{"invitecode", inviter}, {"compId", team}});
        keyOfInvitation_.insert(inviter + '/' + team, key);
        own.append(key);
    }

    bool save() const {
        QJsonArray entries;
        for (const QStringList& own : keysOfInviter_)
            for (const QString& key : own) {
                QJsonObject entry = issued_.value(key);
                entry.insert("key", key);
                entries.append(entry);
            }
        return backend::FileStore(dataDir_).write(kKeysFile, entries);
    }

    static constexpr char kKeysFile[] = "invitation-keys.json";
    QString dataDir_;
    QHash<QString, QJsonObject> issued_;
    QHash<QString, QString> keyOfInvitation_;    // "<inviter>/<team>" -> key
    QHash<QString, QStringList> keysOfInviter_;  // each inviter's keys, oldest first
};

// The key of an invitation by the session's own user ("invitecode") to a team they are a
// member of.
Response shortParam(const QString& dataDir, ShortParams& params, const Request& request) {
    const QJsonDocument data =
        QJsonDocument::fromJson(request.json.value("data").toString().toUtf8());
    if (!data.isObject()) return Response::envelope(1, "参数错误");
    const QJsonObject fields = data.object();
    const qint64 inviter = userNamedIn(fields, "invitecode");
    if (!signedInAs(request, inviter)) return notSignedIn();
    const QString team = fields.value("compId").toVariant().toString();
    if (team.size() > kMaxShortParamField) return Response::envelope(1, "参数错误");
    const QJsonObject invitedTo = findTeam(dataDir, team.toLongLong());
    if (invitedTo.isEmpty()) return Response::envelope(2, "团队不存在");
    if (!containsUser(invitedTo.value("members").toArray(), inviter))
        return Response::envelope(4, "您不是该团队成员");
    const ShortParams::Issued issued = params.keyOf(
        QString::number(inviter), QString::number(invitedTo.value("compId").toInteger()));
    if (issued.exhausted) return Response::envelope(2, "邀请码已用完");
    if (!issued.key) return Response::envelope(9, "保存失败");
    return Response::envelope(0, "", *issued.key);
}

// The page an invitation link opens.
Response invitationPage(const QString& dataDir, const ShortParams& params, const Request& request) {
    const QString key = request.query.queryItemValue("p", QUrl::FullyDecoded);
    const QJsonObject issued = params.fieldsOf(key);
    const QJsonObject team = findTeam(dataDir, issued.value("compId").toString().toLongLong());
    QString name = team.value("compName").toString();
    name.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    const QString body = team.isEmpty()
                             ? QStringLiteral("<h1>邀请已失效</h1>")
                             : "<h1>邀请您加入" + name + "</h1><p>下载 Tavik 注册后即可加入。</p>";
    return Response::bytes(
        ("<html><head><meta charset=\"utf-8\"><title>团队邀请</title></head><body>" + body +
         "</body></html>")
            .toUtf8(),
        "text/html; charset=utf-8");
}

// A PNG of the QR code of "url", "w" pixels wide (at least one pixel per module).
Response qrCode(const Request& request) {
    const QString url = request.query.queryItemValue("url", QUrl::FullyDecoded);
    const int width = std::clamp(request.query.queryItemValue("w").toInt(), 1, kMaxQrWidth);
    if (url.isEmpty() || url.size() > kMaxLinkLength) return Response::notFound();
    const QByteArray data = url.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) return Response::notFound();
    constexpr int kQuiet = 4;
    const int modules = code->width + 2 * kQuiet;
    const int scale = std::max(1, width / modules);
    const int side = std::max(width, modules * scale);
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    const int offset = (side - modules * scale) / 2 + kQuiet * scale;
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Response::bytes(png, "image/png");
}
}  // namespace

Response inviteShareInfo(const Request& request) {
    const qint64 kind = request.json.value("kind").toInteger();
    if (kind != 0 && kind != 1) return Response::envelope(0, QString(), QJsonArray());
    const QString wanted = request.json.value("type").toVariant().toString();
    QJsonArray records;
    for (const QString& type : kChannels) {
        if (kind == 1 && type != wanted) continue;
        records.append(
            QJsonObject{{"type", type},
                        {"linkUrl", hostOf(request) + "/invite/team"},
                        {"title", "$USER$邀请您加入$COMP$"},
                        {"content", kind == 1 ? "$SN$邀请您加入Tavik上的团队,点击 $linkUrl$ 注册"
                                              : "我在Tavik的团队等你,点击 $linkUrl$ 注册加入"},
                        {"iconUrl", hostOf(request) + "/teams/picture/0.svg"}});
    }
    return Response::envelope(0, QString(), records);
}

DEV_ROUTES(inviteRoutes) {
    const QString dataDir = ctx.dataDir;
    auto params = std::make_shared<ShortParams>(dataDir);
    ctx.api("User/getCompUserList",
            [dataDir](const Request& request) { return memberList(dataDir, request); });
    ctx.api("Comp/GetInvitersFromContacts",
            [dataDir](const Request& request) { return contactStates(dataDir, request); });
    ctx.api("Frame/getShortParam", [dataDir, params](const Request& request) {
        return shortParam(dataDir, *params, request);
    });
    ctx.api("QRcode/generate", qrCode);
    ctx.server.route("/invite/team", [dataDir, params](const Request& request) {
        return invitationPage(dataDir, *params, request);
    });
}
