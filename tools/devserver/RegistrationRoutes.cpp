// Registration in the demo world: the number check, SMS codes and picture codes, account
// creation, the role check and the answers of the role wizard, and the province list of
// the service-region step. No SMS leaves the machine: every code and every generated
// password is printed to the back end's output and listed at /dev/sms.
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "DevCities.h"
#include "DevCodeProofs.h"
#include "DevRoutes.h"
#include "DevTeams.h"
#include "DevUsers.h"
#include "TextBounds.h"

using backend::Request;
using backend::Response;

namespace {
constexpr qint64 kResendSeconds = 60;
constexpr qint64 kFirstTeamId = 500;
// Wrong tries that kill a texted code.
constexpr int kMaxCodeTries = 5;
// Numbers the desk keeps at most; the ones texted longest ago make room.
constexpr qsizetype kMaxNumbers = 1000;
constexpr qsizetype kMaxLogLines = 200;

struct CodeState {
    QString code;
    QString picture;
    qint64 sentAt = 0;
    quint64 sendOrder = 0;  // of the desk's sends, the last to this number
    int sends = 0;
    int wrongTries = 0;
    // The digest of the proof handed to the client that checked the code last (none before).
    QByteArray proof;
};

struct SmsDesk {
    qint64 lifetimeSeconds = 600;
    std::function<qint64()> now;
    quint64 sends = 0;
    QHash<QString, CodeState> numbers;
    QStringList log;

    // One line of the desk whatever the line holds: a line break, a control or a format
    // character in what a request gave is written as a backslash, "u" and its hex code, so
    // that no request can write a line of its own.
    void note(const QString& line) {
        QString shown;
        for (const QChar c : line) {
            const QChar::Category category = c.category();
            if (category == QChar::Other_Control || category == QChar::Other_Format ||
                category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
                shown += QString("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
            else
                shown += c;
        }
        const QString stamped = QDateTime::currentDateTime().toString("HH:mm:ss ") + shown;
        log.append(stamped);
        while (log.size() > kMaxLogLines) log.removeFirst();
        std::printf("[sms] %s\n", qPrintable(stamped));
        std::fflush(stdout);
    }

    bool expired(const CodeState& state, qint64 now) const {
        return now - state.sentAt >= lifetimeSeconds;
    }

    // The number's state, made when missing: numbers whose code has died are forgotten
    // first, and when the desk is still full, the one texted longest ago.
    CodeState& state(const QString& mobile) {
        if (numbers.contains(mobile)) return numbers[mobile];
        const qint64 at = now();
        numbers.removeIf([&](const auto& entry) { return expired(entry.value(), at); });
        if (numbers.size() >= kMaxNumbers) {
            auto oldest = numbers.begin();
            for (auto it = numbers.begin(); it != numbers.end(); ++it)
                if (it->sendOrder < oldest->sendOrder) oldest = it;
            numbers.erase(oldest);
        }
        return numbers[mobile];
    }

    // Whether the request carries the proof of the check of the number's code, which is
    // still good: whether it comes from the client that checked it last.
    bool checkedCode(const Request& request, const QString& mobile) const {
        const auto it = numbers.constFind(mobile);
        return it != numbers.constEnd() && !expired(*it, now()) &&
               DevCodeProofs::carries(request, it->proof);
    }
};

bool isMobile(const QString& text) {
    static const QRegularExpression rule("^1[34578]\\d{9}$");
    return rule.match(text).hasMatch();
}

QString digits(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar('0' + QRandomGenerator::system()->bounded(10));
    return text;
}

QString text(const Request& request, const char* key) {
    const QJsonValue value = request.json.value(key);
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

// The strokes of each glyph of the picture codes: polylines of "x,y" points on a grid two
// wide and four high.
const QHash<QChar, QStringList>& glyphStrokes() {
    static const QHash<QChar, QStringList> strokes{
        {'A', {"0,4 0,1 1,0 2,1 2,4", "0,2.5 2,2.5"}},
        {'B', {"0,0 0,4 1.5,4 2,3.5 2,2.5 1.5,2 0,2", "0,0 1.5,0 2,0.5 2,1.5 1.5,2"}},
        {'C', {"2,0 0,0 0,4 2,4"}},
        {'D', {"0,0 0,4 1,4 2,3 2,1 1,0 0,0"}},
        {'E', {"2,0 0,0 0,4 2,4", "0,2 1.5,2"}},
        {'F', {"2,0 0,0 0,4", "0,2 1.5,2"}},
        {'G', {"2,0 0,0 0,4 2,4 2,2 1,2"}},
        {'H', {"0,0 0,4", "2,0 2,4", "0,2 2,2"}},
        {'J', {"2,0 2,4 0,4 0,3"}},
        {'K', {"0,0 0,4", "2,0 0,2 2,4"}},
        {'L', {"0,0 0,4 2,4"}},
        {'M', {"0,4 0,0 1,2 2,0 2,4"}},
        {'N', {"0,4 0,0 2,4 2,0"}},
        {'P', {"0,4 0,0 2,0 2,2 0,2"}},
        {'Q', {"0,0 2,0 2,4 0,4 0,0", "1,3 2,4.5"}},
        {'R', {"0,4 0,0 2,0 2,2 0,2 2,4"}},
        {'S', {"2,0.5 1.5,0 0.5,0 0,0.5 0,1.5 0.5,2 1.5,2 2,2.5 2,3.5 1.5,4 0.5,4 0,3.5"}},
        {'T', {"0,0 2,0", "1,0 1,4"}},
        {'U', {"0,0 0,4 2,4 2,0"}},
        {'V', {"0,0 1,4 2,0"}},
        {'W', {"0,0 0.5,4 1,2 1.5,4 2,0"}},
        {'X', {"0,0 2,4", "2,0 0,4"}},
        {'Y', {"0,0 1,2 2,0", "1,2 1,4"}},
        {'Z', {"0,0 2,0 0,4 2,4"}},
        {'2', {"0,0 2,0 2,2 0,2 0,4 2,4"}},
        {'3', {"0,0 2,0 2,4 0,4", "0,2 2,2"}},
        {'4', {"0,0 0,2 2,2", "2,0 2,4"}},
        {'5', {"2,0 0,0 0,2 2,2 2,4 0,4"}},
        {'6', {"2,0 0,0 0,4 2,4 2,2 0,2"}},
        {'7', {"0,0 2,0 1,4"}},
        {'8', {"0,0 2,0 2,4 0,4 0,0", "0,2 2,2"}},
        {'9', {"2,2 0,2 0,0 2,0 2,4 0,4"}},
    };
    return strokes;
}

// The glyphs drawn as jittered, rotated strokes on a small grey picture, with a few stray
// lines: shapes only, so that no text of the picture spells the code.
QByteArray captchaSvg(const QString& glyphs) {
    auto* random = QRandomGenerator::global();
    const auto jitter = [random] { return random->bounded(-8, 9) / 10.0; };
    QString drawn;
    for (int i = 0; i < glyphs.size(); ++i) {
        const double left = 14 + i * 22;
        const double top = 8 + random->bounded(5);
        QString path;
        for (const QString& stroke : glyphStrokes().value(glyphs.at(i))) {
            QChar command = 'M';
            for (const QString& point : stroke.split(' ')) {
                path +=
                    QString("%1%2 %3 ")
                        .arg(command)
                        .arg(left + point.section(',', 0, 0).toDouble() * 6 + jitter(), 0, 'f', 1)
                        .arg(top + point.section(',', 1, 1).toDouble() * 6 + jitter(), 0, 'f', 1);
                command = 'L';
            }
        }
        drawn += QString(R"svg(<path transform="rotate(%1 %2 %3)" d="%4"/>)svg")
                     .arg(random->bounded(-20, 21))
                     .arg(left + 6)
                     .arg(top + 12)
                     .arg(path.trimmed());
    }
    QString lines;
    for (int i = 0; i < 3; ++i)
        lines += QString(R"svg(<line x1="0" y1="%1" x2="100" y2="%2"/>)svg")
                     .arg(random->bounded(40))
                     .arg(random->bounded(40));
    return QString(
               R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40">)svg"
               R"svg(<rect width="100" height="40" fill="#E8E8E8"/>)svg"
               R"svg(<g fill="none" stroke="#3366AA" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round">%1</g>)svg"
               R"svg(<g stroke="#999999" stroke-width="1">%2</g></svg>)svg")
        .arg(drawn, lines)
        .toUtf8();
}

QString pictureCode() {
    const QString alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString glyphs;
    for (int i = 0; i < 4; ++i)
        glyphs += alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size())));
    return glyphs;
}

// The province list of the service-region step: hot cities, provinces without cities, a
// city name found in two provinces, and province names that begin with "#", a digit or
// nothing at all.
QJsonObject cityDictionary(int id, const char* name, int pid, const char* pname) {
    return {{"id", id}, {"name", name}, {"pid", QString::number(pid)}, {"pname", pname}};
}

QJsonObject provinceList() {
    struct City {
        int id;
        const char* name;
    };
    struct Province {
        int id;
        const char* name;
        QList<City> cities;
    };
    const Province provinces[] = {
        {1, "北京", {{1, "北京市"}}},
        {2, "上海", {{2, "上海市"}}},
        {22, "重庆", {{22, "重庆市"}}},
        {19, "广东省", {{3, "广州市"}, {4, "深圳市"}, {5, "珠海市"}}},
        {11, "浙江省", {{6, "杭州市"}, {7, "宁波市"}, {8, "温州市"}}},
        {6, "辽宁省", {{60, "朝阳市"}, {61, "沈阳市"}}},
        {15, "内蒙古自治区", {{80, "朝阳市"}, {81, "呼和浩特市"}}},
        {32, "台湾省", {}},
        {33, "香港特别行政区", {}},
        {90, "#其他地区", {{900, "其他"}}},
        {91, "1号特区", {{910, "特区城"}}},
        {92, "", {}},
    };
    QJsonArray list;
    for (const Province& p : provinces) {
        QJsonArray cities;
        for (const City& c : p.cities) cities.append(cityDictionary(c.id, c.name, p.id, p.name));
        list.append(QJsonObject{{"id", p.id}, {"name", p.name}, {"city", cities}});
    }
    const QJsonArray hot{
        cityDictionary(1, "北京市", 1, "北京"), cityDictionary(2, "上海市", 2, "上海"),
        cityDictionary(3, "广州市", 19, "广东省"), cityDictionary(4, "深圳市", 19, "广东省"),
        cityDictionary(22, "重庆市", 22, "重庆")};
    return {{"hot", hot}, {"province", list}};
}

// The names of the places of a service region as the service-region step sends it: a
// comma-separated list of the ids of cities, of provinces without cities, and "0" for the
// whole country. Ids not in the province list are dropped, and an id given twice (a city
// ticked alone and again with its province) counts once.
QJsonArray serviceRegionNames(const QString& ids) {
    // A city's id names the city, also where a province without cities has the same one.
    QHash<QString, QString> names{{"0", "全国"}};
    QHash<QString, QString> cities;
    for (const QJsonValue& value : provinceList().value("province").toArray()) {
        const QJsonObject province = value.toObject();
        const QJsonArray inIt = province.value("city").toArray();
        if (inIt.isEmpty())
            names.insert(QString::number(province.value("id").toInt()),
                         province.value("name").toString());
        for (const QJsonValue& city : inIt)
            cities.insert(QString::number(city.toObject().value("id").toInt()),
                          city.toObject().value("name").toString());
    }
    names.insert(cities);
    QJsonArray found;
    QSet<QString> named;
    for (const QString& entry : ids.split(',', Qt::SkipEmptyParts)) {
        const QString id = entry.trimmed();
        if (names.value(id).isEmpty() || named.contains(id)) continue;
        named.insert(id);
        found.append(names.value(id));
    }
    return found;
}

// The user a wizard request names: signed in, with its own number.
QJsonObject wizardUser(const QJsonArray& users, const Request& request) {
    const qint64 userId = request.json.value("userId").toInteger();
    if (!signedInAs(request, userId)) return QJsonObject();
    const QJsonObject user = DevUsers::findById(users, userId);
    if (user.isEmpty() || user.value("mobile").toString() != text(request, "mobile"))
        return QJsonObject();
    return user;
}

// The answers the role wizard sends, each a number or a text within the bound of its kind.
struct WizardAnswer {
    const char* key;
    TextBound bound;
};
constexpr WizardAnswer kWizardAnswers[] = {
    {"type", textBounds::kChoice},
    {"userName", textBounds::kNickName},
    {"sex", textBounds::kChoice},
    {"birth", textBounds::kChoice},
    {"skuList", textBounds::kIdList},
    {"pdName", textBounds::kTeamName},
    {"cityList", textBounds::kIdList},
    {"joinType", textBounds::kChoice},
    {"headPortrait", textBounds::kPictureKey},
    {"compHeadPortrait", textBounds::kPictureKey},
    {"workTime", textBounds::kChoice},
    {"position", textBounds::kPosition},
    {"demand", textBounds::kFreeText},
};

// Why the value is no answer of the wizard under the key (a key the wizard never sends, a
// value neither a number nor a text, a text too long), or nothing when it is one.
std::optional<QString> refusalOfAnswer(const QString& key, const QJsonValue& value) {
    for (const WizardAnswer& answer : kWizardAnswers) {
        if (key != QLatin1String(answer.key)) continue;
        if (value.isDouble()) return std::nullopt;
        if (!value.isString()) return QString("参数错误");
        return overBound(value.toString(), answer.bound);
    }
    return QString("参数错误");
}

// The wizard's answers that are the profile's values too, with the key the user record keeps
// them under.
struct ProfileAnswer {
    const char* answer;
    const char* kept;
};
constexpr ProfileAnswer kProfileAnswers[] = {
    {"sex", "sex"}, {"birth", "birth"}, {"headPortrait", "HeadPortrait"}};

// Whether an answer is a value the profile takes (as its own page checks them).
bool fitsProfile(const QString& key, const QString& value) {
    if (key == "sex") return value == "0" || value == "1";
    if (key == "birth") return QDate::fromString(value, "yyyy-MM-dd").isValid();
    return !value.isEmpty();
}

// A worker's (role "master" in all their answers) answers given now for the time and the places
// they take orders in, as the profile keeps them: "jdTime" 1 to 3, "userJdAddress" the cities
// of the map-service codes the work-city step sends. False when those are not codes.
bool keepWorkAnswers(QJsonObject& user, const QJsonObject& allAnswers, const QJsonObject& answers) {
    if (allAnswers.value("type").toString() != "master") return true;
    const qint64 workTime = answers.value("workTime").toVariant().toLongLong();
    if (workTime >= 1 && workTime <= 3) user.insert("jdTime", workTime);
    if (!answers.contains("cityList")) return true;
    const std::optional<QJsonArray> places =
        DevCities::workPlacesOf(answers.value("cityList").toVariant().toString());
    if (!places) return false;
    user.insert("userJdAddress", *places);
    return true;
}

// A user with the answers of a request, or the refusal of one of them.
struct Answered {
    QJsonObject user;
    QString refusal;
};

// The request's answers kept with the user's earlier ones under "identity", or the refusal
// of one that is not an answer of the wizard. A name, sex, birth date or head picture given
// is the profile's from then on, and so are a worker's time and places.
Answered withAnswers(QJsonObject user, const Request& request) {
    QJsonObject answers = user.value("identity").toObject();
    for (auto it = request.json.begin(); it != request.json.end(); ++it) {
        if (it.key() == "userId" || it.key() == "mobile") continue;
        if (const std::optional<QString> refusal = refusalOfAnswer(it.key(), it.value()))
            return {{}, *refusal};
        answers.insert(it.key(), it.value());
    }
    user.insert("identity", answers);
    const QString name = request.json.value("userName").toString().trimmed();
    if (!name.isEmpty()) user.insert("nickName", name);
    for (const ProfileAnswer& profile : kProfileAnswers) {
        const QString value = request.json.value(profile.answer).toString();
        if (fitsProfile(profile.answer, value)) user.insert(profile.kept, value);
    }
    if (!keepWorkAnswers(user, answers, request.json)) return {{}, "城市格式错误"};
    return {user, {}};
}
}  // namespace

DEV_ROUTES(registrationRoutes) {
    const QString dataDir = ctx.dataDir;
    auto desk = std::make_shared<SmsDesk>();
    desk->lifetimeSeconds = ctx.codeLifetimeSeconds;
    desk->now = ctx.now;

    ctx.api("User/checkMobile", [dataDir](const Request& request) {
        const QString mobile = text(request, "mobile");
        if (!isMobile(mobile)) return Response::envelope("1", "手机号格式不正确");
        const bool known = !DevUsers::findByMobile(DevUsers::load(dataDir), mobile).isEmpty();
        return Response::envelope("0", "", known ? 1 : 0);
    });

    // "REGSUCC" carries the generated password; any other flag asks for a code. A resend
    // within ten minutes needs the picture code of Frame/captcha.jpg.
    ctx.api("Frame/SendMessage", [desk](const Request& request) {
        const QString mobile = text(request, "mobiles");
        const QString flag = text(request, "flag");
        if (!isMobile(mobile)) return Response::envelope("1", "手机号格式不正确");
        if (flag == "REGSUCC") {
            desk->note(QString("password for %1: %2").arg(mobile, text(request, "regcode")));
            return Response::envelope("0");
        }
        CodeState& state = desk->state(mobile);
        const qint64 now = desk->now();
        if (state.sends > 0 && now - state.sentAt < kResendSeconds) return Response::envelope("98");
        if (state.sends > 0 && !desk->expired(state, now)) {
            const QString captcha = text(request, "captcha");
            if (captcha.isEmpty()) return Response::envelope("80");
            if (state.picture.isEmpty() || captcha.compare(state.picture, Qt::CaseInsensitive) != 0)
                return Response::envelope("128");
        }
        state.code = digits(6);
        state.sentAt = now;
        state.sendOrder = ++desk->sends;
        state.wrongTries = 0;
        state.proof.clear();
        state.picture.clear();
        ++state.sends;
        desk->note(QString("%1 code for %2: %3").arg(flag, mobile, state.code));
        return Response::envelope("0");
    });

    ctx.api("Frame/captcha.jpg", [desk](const Request& request) {
        const QString glyphs = pictureCode();
        const QString mobile = request.query.queryItemValue("mobile");
        if (isMobile(mobile)) {
            desk->state(mobile).picture = glyphs;
            desk->note(QString("picture code for %1: %2").arg(mobile, glyphs));
        }
        return Response::bytes(captchaSvg(glyphs), "image/svg+xml");
    });

    // A code dies with its lifetime, and with its kMaxCodeTries-th wrong try. The right one
    // hands the client the proof that the number's registration or reset then asks of it; a
    // check of the code again hands over a new one, and the one before serves no longer.
    ctx.api("Frame/CheckRegCode", [desk](const Request& request) {
        const auto it = desk->numbers.find(text(request, "mobile"));
        if (it == desk->numbers.end() || it->code.isEmpty())
            return Response::envelope("1", "验证码错误");
        if (desk->expired(*it, desk->now())) {
            it->code.clear();
            return Response::envelope("1", "验证码已过期，请重新获取");
        }
        if (it->code != text(request, "regcode")) {
            if (++it->wrongTries >= kMaxCodeTries) {
                it->code.clear();
                return Response::envelope("1", "验证码错误次数过多，请重新获取");
            }
            return Response::envelope("1", "验证码错误");
        }
        // The proof of the check, for the client that made it, lives as long as the code.
        const DevCodeProofs::Proof proof =
            DevCodeProofs::make(desk->lifetimeSeconds - (desk->now() - it->sentAt));
        it->proof = proof.digest;
        Response checked = Response::envelope("0");
        checked.headers.append({"Set-Cookie", proof.setCookie});
        return checked;
    });

    ctx.api("User/registerUser", [dataDir, desk](const Request& request) {
        static const QRegularExpression digest("^[0-9a-f]{32}$");
        const QString mobile = text(request, "mobile");
        const QString password = text(request, "passWord");
        if (!isMobile(mobile) || !digest.match(password).hasMatch())
            return Response::envelope("1", "参数错误");
        QJsonArray users = DevUsers::load(dataDir);
        if (!DevUsers::findByMobile(users, mobile).isEmpty())
            return Response::envelope("1", "该手机号已经注册");
        if (!desk->checkedCode(request, mobile))
            return Response::envelope("1", "请先获取并填写验证码");
        const std::optional<qint64> given = DevUsers::nextId(dataDir, users);
        if (!given) return Response::envelope("1", "注册失败，请稍后重试");
        const qint64 id = *given;
        // The number's code was just checked: the new account goes on through the role
        // wizard as one that signed in. Its session is kept before the account, so that no
        // account is answered without the session it needs; a session whose account could
        // not be kept is ended, its token never handed over.
        const std::optional<QByteArray> session = DevSessions::start(request, id);
        if (!session) return Response::envelope("1", "注册失败，请稍后重试");
        DevUsers::put(users, QJsonObject{{"userId", id},
                                         {"mobile", mobile},
                                         {"passWord", password},
                                         {"nickName", mobile.right(4)}});
        if (!DevUsers::save(dataDir, users)) {
            DevSessions::endAll(id);
            return Response::envelope("1", "注册失败，请稍后重试");
        }
        desk->numbers.remove(mobile);
        Response registered = Response::envelope("0", "", id);
        registered.headers.append({"Set-Cookie", *session});
        return registered;
    });

    // The last step of a forgotten password: only for the client that checked the number's SMS
    // code. Every session of the user ends, the chat's sign-ins with them, and the number's
    // wrong passwords are forgotten, so that the owner signs in with the new one at once.
    ctx.api("User/forgotPassword", [dataDir, desk](const Request& request) {
        static const QRegularExpression digest("^[0-9a-f]{32}$");
        const QString mobile = text(request, "mobile");
        const QString password = text(request, "passWord");
        if (!isMobile(mobile) || !digest.match(password).hasMatch())
            return Response::envelope("1", "参数错误");
        QJsonArray users = DevUsers::load(dataDir);
        QJsonObject user = DevUsers::findByMobile(users, mobile);
        if (user.isEmpty()) return Response::envelope("1", "该手机号尚未注册");
        if (!desk->checkedCode(request, mobile))
            return Response::envelope("1", "请先获取并填写验证码");
        // The sessions end before the password changes: a reset that could not be kept whole
        // leaves at most the phones signed out, never an old session beside the new password.
        if (!DevSessions::endAll(user.value("userId").toInteger()))
            return Response::envelope("9", "保存失败");
        user.insert("passWord", password);
        DevUsers::put(users, user);
        if (!DevUsers::save(dataDir, users)) return Response::envelope("9", "保存失败");
        desk->numbers.remove(mobile);
        passwordReset(mobile);
        desk->note(QString("password of %1 reset").arg(mobile));
        return Response::envelope("0");
    });

    // Only for the session's user.
    ctx.api("User/checkIdentity", [dataDir](const Request& request) {
        const qint64 userId = userNamedIn(request, "userID");
        if (!signedInAs(request, userId)) return notSignedIn();
        const QJsonObject user = DevUsers::findById(DevUsers::load(dataDir), userId);
        const QString type = user.value("type").toString();
        QJsonObject answer{{"type", type.isEmpty() ? "no" : type}};
        if (type == "compB") answer.insert("compId", user.value("compId"));
        return Response::envelope("0", "", answer);
    });

    // Only for the signed-in user's own record, only what the wizard sends.
    ctx.api("User/updateIdentityInfo", [dataDir](const Request& request) {
        QJsonArray users = DevUsers::load(dataDir);
        const QJsonObject user = wizardUser(users, request);
        if (user.isEmpty()) return Response::envelope("1", "请先登录");
        const Answered answered = withAnswers(user, request);
        if (!answered.refusal.isEmpty()) return Response::envelope("1", answered.refusal);
        DevUsers::put(users, answered.user);
        if (!DevUsers::save(dataDir, users)) return Response::envelope("9", "保存失败");
        return Response::envelope("0");
    });

    ctx.api("User/saveIdentityInfo", [dataDir](const Request& request) {
        QJsonArray users = DevUsers::load(dataDir);
        const QJsonObject signedIn = wizardUser(users, request);
        const QString type = text(request, "type");
        if (signedIn.isEmpty()) return Response::envelope("1", "请先登录");
        if (type != "master" && type != "compB" && type != "compA")
            return Response::envelope("1", "身份不正确");
        const Answered answered = withAnswers(signedIn, request);
        if (!answered.refusal.isEmpty()) return Response::envelope("1", answered.refusal);
        QJsonObject user = answered.user;
        user.insert("type", type);
        QJsonValue teamId;
        if (type == "compB") {
            teamId = kFirstTeamId + user.value("userId").toInteger();
            user.insert("compId", teamId);
        }
        const QJsonArray usersBefore = users;
        DevUsers::put(users, user);
        if (!DevUsers::save(dataDir, users)) return Response::envelope("9", "保存失败");
        if (type == "compB") {
            // The new team is found by its page, its list and the search from now on.
            const DevTeams::TeamStore store(dataDir);
            QJsonArray teams = store.load();
            const QJsonObject team = DevTeams::createdTeam(
                teamId.toInteger(), user, serviceRegionNames(text(request, "cityList")));
            const qsizetype at = DevTeams::indexOf(teams, teamId.toInteger());
            if (at < 0)
                teams.append(team);
            else
                teams.replace(at, team);
            if (!store.save(teams)) {
                // The role goes with its team: the user stays as before.
                DevUsers::save(dataDir, usersBefore);
                return Response::envelope("9", "保存失败");
            }
        }
        return Response::envelope("0", "", teamId);
    });

    ctx.api("Frame/GetCity",
            [](const Request&) { return Response::envelope("0", "", provinceList()); });

    // Team and company names are free unless another user holds them: as the name of a team
    // they created, or as an answer they gave in the wizard (kept with the user's answers):
    // "retObj" "1" free, "0" taken. The asking user's own (the session's) stays theirs to give
    // again, after a step back or a new start of the wizard.
    ctx.api("Comp/checkCompName", [dataDir](const Request& request) {
        const QString name = text(request, "compName");
        if (name.isEmpty()) return Response::envelope("1", "名称不能为空");
        const qint64 asking = sessionUserOf(request);
        bool taken = false;
        for (const auto& value : DevTeams::TeamStore(dataDir).load()) {
            const QJsonObject team = value.toObject();
            taken = taken || (team.value("creatorId").toInteger() != asking &&
                              team.value("compName").toString() == name);
        }
        for (const QJsonValue& value : DevUsers::load(dataDir)) {
            const QJsonObject user = value.toObject();
            taken = taken || (user.value("userId").toInteger() != asking &&
                              user.value("identity").toObject().value("pdName").toString() == name);
        }
        return Response::envelope("0", "", taken ? "0" : "1");
    });

    // What was "texted", newest last, for a person registering by hand.
    ctx.server.route("/dev/sms", [desk](const Request&) {
        return Response::bytes((desk->log.join('\n') + '\n').toUtf8(), "text/plain; charset=utf-8");
    });
}
