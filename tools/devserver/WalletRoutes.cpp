// The wallets of the demo world: balances in fen, the commission bill and the frozen and
// under-review amounts over the last months, and withdrawals that lower the balance.
#include <QDateTime>
#include <QJsonArray>
#include <algorithm>

#include "DevRoutes.h"
#include "DevUsers.h"
#include "DevWallets.h"
#include "Paging.h"
#include "backend/FileStore.h"

using backend::Request;
using backend::Response;

namespace {
// Amounts are in fen: the minimum is 1000 fen (10 yuan), and the maximum per withdrawal is 1000000
// fen (10000 yuan).
constexpr qint64 kMinimumFen = 1000;
constexpr qint64 kMaximumFen = 1000000;
const char* const kBusinesses[] = {"门店海报张贴", "新品试吃推广", "社区扫码关注", "商场问卷调查"};
const char* const kSources[] = {"任务佣金", "团队分成", "活动奖励"};

// Fixed-width and year first, so comparing these stamps as strings, as page does, orders them by
// time.
QString billStamp(const QDateTime& moment) {
    return moment.toString("yyyy-MM-dd HH:mm:ss");
}

// A demo wallet: entries every few days over the last five months, so the bill's
// three-month window leaves the oldest out.
QJsonObject demoWallet() {
    const QDateTime now = QDateTime::currentDateTime();
    QJsonArray commissions;
    // 46 entries, 3 days apart and starting 1 day back, so the oldest is 136 days old and falls
    // outside a three-month window. The hour shift of 0 to 8 hours varies the times within a day.
    // Amounts run 500 + (i·137) mod 4000 fen: i = 1 gives 637 and i = 30 gives 610.
    for (int i = 0; i < 46; ++i) {
        const QDateTime when = now.addDays(-3 * i - 1).addSecs(-3600 * (i % 9));
        commissions.append(QJsonObject{{"happenTime", billStamp(when)},
                                       {"type", kSources[i % 3]},
                                       {"busiName", kBusinesses[i % 4]},
                                       {"money", 500 + (i * 137) % 4000},
                                       {"caseNbr", QString("GD%1").arg(20260000 + i)}});
    }
    QJsonArray frozen;
    for (int i = 0; i < 5; ++i)
        frozen.append(QJsonObject{{"happenTime", billStamp(now.addDays(-i * 2))},
                                  {"type", "审核冻结"},
                                  {"busiName", kBusinesses[i % 4]},
                                  {"money", 300 + i * 50}});
    QJsonArray audits;
    // Audit entries carry "subTime" rather than "happenTime", which is why the time window is
    // never applied to them.
    for (int i = 0; i < 3; ++i)
        audits.append(QJsonObject{{"subTime", billStamp(now.addDays(-i))},
                                  {"caseNbr", QString("GD%1").arg(20269000 + i)},
                                  {"busiName", kBusinesses[(i + 1) % 4]},
                                  {"money", 800 + i * 100}});
    // The totals are fixed: 1750 is the sum of the five frozen amounts (300 through 500) and 2700
    // the sum of the three audits (800 through 1000), while the available balance does not follow
    // from the bill.
    return {{"feeMoney", 1234567}, {"frozenMoney", 1750},
            {"auditMoney", 2700},  {"minWithdrawalMoney", kMinimumFen},
            {"comm", commissions}, {"frozen", frozen},
            {"audit", audits}};
}

// wallet.json in the data folder: the wallets by user id, made for the demo user on first use.
class Wallets {
public:
    explicit Wallets(const QString& dataDir) : files_(dataDir) {}

    QJsonObject load() const {
        // The lambda gives the content to start from, in which only user 10001 has a wallet. Every
        // other user reads as an empty object, so each amount is 0.
        return files_.readObject(kFile, [] { return QJsonObject{{"10001", demoWallet()}}; });
    }
    bool save(const QJsonObject& wallets) const { return files_.write(kFile, wallets); }

private:
    static constexpr char kFile[] = "wallet.json";
    backend::FileStore files_;
};

const char* walletHelpHtml() {
    return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>钱包说明</title></head>
<body style="margin:16px;font-family:sans-serif;color:#444">
<h3>冻结余额</h3><p>任务提交后佣金先冻结，审核通过后转入可用余额。</p>
<h3>提现</h3><p>绑定微信账号后即可提现，单笔不超过1万元。</p>
</body></html>
)";
}

// One page of a list, newest first; the bill only within its window.
Response page(const QJsonArray& entries, const Request& request, bool window) {
    // Defaults to 20 entries a page and keeps the size within 1 to 100. A negative index counts as
    // page 0.
    const qint64 count = std::clamp<qint64>(request.json.value("count").toInteger(20), 1, 100);
    const qint64 index = std::max<qint64>(0, request.json.value("index").toInteger());
    const QString start = request.json.value("startTime").toString();
    const QString end = request.json.value("endTime").toString();
    QJsonArray chosen;
    for (const QJsonValue& entry : entries) {
        const QString when = entry.toObject().value("happenTime").toString();
        // Both bounds are inclusive, and the entries keep their stored order, which is newest
        // first.
        if (window && (when < start || when > end)) continue;
        chosen.append(entry);
    }
    QJsonArray result;
    const PageRange range = pageRange(index, count, chosen.size());
    for (qsizetype i = range.first; i < range.end; ++i) result.append(chosen.at(i));
    return Response::envelope(0, "", result);
}
}  // namespace

// A user with no wallet, or a wallet without "feeMoney", reads as 0 fen.
qint64 DevWallets::availableFen(const QString& dataDir, qint64 userId) {
    return Wallets(dataDir)
        .load()
        .value(QString::number(userId))
        .toObject()
        .value("feeMoney")
        .toInteger();
}

// Reads every wallet, changes one and writes the whole file back. A user without a wallet gets one
// holding only this amount and this bill entry.
bool DevWallets::creditCommission(const QString& dataDir, qint64 userId, qint64 fen,
                                  const QString& busiName, const QString& caseNbr) {
    Wallets wallets(dataDir);
    QJsonObject all = wallets.load();
    QJsonObject wallet = all.value(QString::number(userId)).toObject();
    wallet.insert("feeMoney", wallet.value("feeMoney").toInteger() + fen);
    QJsonArray bill = wallet.value("comm").toArray();
    // Prepending keeps the bill newest first, in the order page expects.
    bill.prepend(QJsonObject{{"happenTime", billStamp(QDateTime::currentDateTime())},
                             {"type", kSources[0]},
                             {"busiName", busiName},
                             {"money", fen},
                             {"caseNbr", caseNbr}});
    wallet.insert("comm", bill);
    all.insert(QString::number(userId), wallet);
    return wallets.save(all);
}

DEV_ROUTES(walletRoutes) {
    const QString dataDir = ctx.dataDir;

    ctx.api("User/getWalletInfo", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        // A missing wallet answers zeros rather than an error.
        const QJsonObject wallet =
            Wallets(dataDir).load().value(QString::number(userId)).toObject();
        return Response::envelope(
            0, "",
            QJsonObject{{"feeMoney", wallet.value("feeMoney").toInteger()},
                        {"frozenMoney", wallet.value("frozenMoney").toInteger()},
                        {"auditMoney", wallet.value("auditMoney").toInteger()}});
    });

    // The verification is the user's (as the profile shows it); every wallet of the demo
    // world is bound to a WeChat account, unless it says otherwise.
    ctx.api("User/checkWeChat", [dataDir](const Request& request) {
        const qint64 userId = request.json.value("userId").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        const QJsonObject wallet =
            Wallets(dataDir).load().value(QString::number(userId)).toObject();
        return Response::envelope(
            0, "",
            QJsonObject{
                {"authenticationState", DevUsers::verificationOf(dataDir, userId)},
                {"isWeChat", wallet.value("isWeChat").toString("1")},
                {"minWithdrawalMoney", wallet.value("minWithdrawalMoney").toInteger(kMinimumFen)}});
    });

    // The amount comes in yuan; every check of the app is made again here.
    ctx.api("User/withdrawCash", [dataDir](const Request& request) {
        // This route reads "userID" with a capital D, unlike the other wallet routes.
        const qint64 userId = request.json.value("userID").toInteger();
        if (!signedInAs(request, userId)) return notSignedIn();
        const QJsonObject user = DevUsers::findById(DevUsers::load(dataDir), userId);
        const QString mobile = user.value("mobile").toString();
        // A session whose user is no longer in the store is treated as not signed in.
        if (user.isEmpty()) return notSignedIn();
        // The wait is checked before the password is compared, so guesses made while waiting are
        // not counted. A wrong password is recorded and a right one is reported, both against the
        // mobile number.
        if (passwordWaits(request, mobile)) return Response::envelope(2, kPasswordWaitMessage);
        if (request.json.value("passWord").toString() != user.value("passWord").toString()) {
            passwordWrong(request, mobile);
            return Response::envelope(2, "密码不正确");
        }
        passwordRight(request, mobile);
        if (DevUsers::verificationOf(dataDir, userId) != "1")
            return Response::envelope(7, "您还没有认证您的身份");
        const QJsonValue cashValue = request.json.value("cash");
        const double yuan = cashValue.toDouble(-1);
        // Takes only a JSON number above 0 and at most 1e12 yuan, so the amount in fen stays
        // within qint64. A string such as "12" is refused even though it parses.
        if (!cashValue.isDouble() || !(yuan > 0) || yuan > 1e12)
            return Response::envelope(3, "提现金额不正确");
        // Rounds to the nearest fen: 12.345 yuan gives 1234.5 + 0.5, which is 1235 fen, and 0.1
        // yuan gives 10 fen.
        const qint64 fen = qint64(yuan * 100 + 0.5);
        Wallets wallets(dataDir);
        QJsonObject all = wallets.load();
        QJsonObject wallet = all.value(QString::number(userId)).toObject();
        const qint64 balance = wallet.value("feeMoney").toInteger();
        // The checks run in this order, minimum, then balance, then maximum. For example, a 5-yuan
        // request against a 3-yuan balance reports the minimum (4), not the shortfall (5).
        if (fen < wallet.value("minWithdrawalMoney").toInteger(kMinimumFen))
            return Response::envelope(4, "提现金额低于最低提款金额");
        if (fen > balance) return Response::envelope(5, "余额不足");
        if (fen > kMaximumFen) return Response::envelope(6, "单笔金额不能超过1万元");
        wallet.insert("feeMoney", balance - fen);
        all.insert(QString::number(userId), wallet);
        if (!wallets.save(all)) return Response::envelope(9, "保存失败");
        return Response::envelope(0, "提现成功");
    });

    ctx.server.route("/web/qa/wallet.html", [](const Request&) {
        return Response::bytes(walletHelpHtml(), "text/html; charset=utf-8");
    });

    // The same handler serves all three lists, and only the commission bill is limited to the
    // requested time window.
    const QList<QPair<QString, QString>> lists{{"User/getMyCommList", "comm"},
                                               {"User/getFrozenMoneyList", "frozen"},
                                               {"User/getAuditMoneyList", "audit"}};
    for (const auto& [path, key] : lists) {
        const bool window = key == "comm";
        // The lambda captures key and window by value because the loop's bindings end with each
        // iteration while the route stays registered.
        ctx.api(path, [dataDir, key, window](const Request& request) {
            const qint64 userId = request.json.value("userId").toInteger();
            if (!signedInAs(request, userId)) return notSignedIn();
            const QJsonObject wallet =
                Wallets(dataDir).load().value(QString::number(userId)).toObject();
            return page(wallet.value(key).toArray(), request, window);
        });
    }
}
