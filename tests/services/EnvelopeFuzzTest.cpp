// Random and mutated answers of the back end fed through the request tool, the envelope
// readings, the JSON value readings and model filling. Deterministic: a fixed seed and a
// fixed number of cases.
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

#include "platform/JsonValue.h"
#include "services/Envelope.h"
#include "services/RootModel.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"

using backend::Request;
using backend::Response;

namespace {
// A fixed seed makes every failing case replay identically.
constexpr quint32 kSeed = 20240611;

// Binds envelope keys and payload keys onto fields of four types. text and number are each bound
// to two keys, so values of any JSON type are forced into a string, an integer and a double.
class FuzzModel : public RootModel {
public:
    QString text;
    qint64 number = 0;
    double real = 0;
    QJsonValue raw;

protected:
    // The table is a function-local static, built once and shared by all instances.
    const QList<Field>& fields() const override {
        static const QList<Field> table{
            bind("retMsg", &FuzzModel::text), bind("retCode", &FuzzModel::number),
            bind("count", &FuzzModel::real),  bind("retObj", &FuzzModel::raw),
            bind("name", &FuzzModel::text),   bind("id", &FuzzModel::number)};
        return table;
    }
};

// Makes random JSON values, envelopes and raw bodies from one seeded generator.
class AnswerMaker {
public:
    explicit AnswerMaker(quint32 seed) : random_(seed) {}

    // Returns a value in [0, n); every caller passes a positive n.
    int below(int n) { return int(random_.bounded(n)); }

    // One time in three it returns up to 19 random UTF-16 units, which can include lone
    // surrogates. Otherwise it picks a sample: numeric-looking texts, an exponent beyond double
    // range, 2^63, null markers, a tab, a non-ASCII message or an emoji.
    QString text() {
        static const QStringList samples = {"",
                                            "0",
                                            "1",
                                            "-1",
                                            "999",
                                            "12abc",
                                            "abc",
                                            " 7 ",
                                            "1e400",
                                            "-0",
                                            "0x10",
                                            "9223372036854775808",
                                            "<null>",
                                            "(null)",
                                            "连接失败",
                                            "nul\ttab",
                                            "YES",
                                            "1.5",
                                            "\xF0\x9F\x98\x80"};
        if (below(3) == 0) {
            QString s;
            const int length = below(20);
            for (int i = 0; i < length; ++i) s.append(QChar(char16_t(random_.bounded(0x10000))));
            return s;
        }
        return samples[below(int(samples.size()))];
    }

    // Half the time it returns a random 32-bit integer as a double. Otherwise it picks an edge:
    // negative zero, the smallest subnormal, 2^53+1 (which rounds to 2^53), values beyond the
    // 64-bit integer range, or the largest double.
    QJsonValue number() {
        static const double samples[] = {0,
                                         -0.0,
                                         1,
                                         -1,
                                         1.5,
                                         999,
                                         1e308,
                                         -1e308,
                                         4.9e-324,
                                         9007199254740993.0,
                                         9.3e18,
                                         -9.3e18,
                                         std::numeric_limits<double>::max()};
        if (below(2) == 0) return double(qint32(random_.generate()));
        return samples[below(int(std::size(samples)))];
    }

    QJsonValue value(int depth) {
        // At depth 0 only cases 0 to 4, all scalars, can come, so the recursion ends. Texts are
        // twice as likely as the other kinds.
        switch (below(depth > 0 ? 7 : 5)) {
            case 0:
                return QJsonValue(QJsonValue::Null);
            case 1:
                return below(2) == 0;
            case 2:
                return number();
            case 3:
            case 4:
                return text();
            case 5: {
                QJsonArray array;
                for (int i = below(5); i > 0; --i) array.append(value(depth - 1));
                return array;
            }
            default:
                return object(depth - 1);
        }
    }

    QJsonObject object(int depth) {
        static const QStringList keys = {"retCode", "retMsg", "retObj", "name", "id", "count", ""};
        QJsonObject result;
        // It inserts up to five members. A key repeated by chance overwrites its earlier value, so
        // objects can end up smaller.
        for (int i = below(6); i > 0; --i)
            result.insert(below(3) == 0 ? text() : keys[below(int(keys.size()))], value(depth));
        return result;
    }

    // A well-formed envelope with one to three members changed, removed or retyped.
    QJsonObject envelope() {
        // It starts from a success envelope so that the changes below test single members going
        // wrong.
        QJsonObject answer{{"retCode", "0"}, {"retMsg", "成功"}, {"retObj", object(2)}};
        static const QStringList members = {"retCode", "retMsg", "retObj"};
        for (int i = below(3) + 1; i > 0; --i) {
            const QString member = members[below(3)];
            if (below(3) == 0)
                answer.remove(member);
            else
                answer.insert(member, value(2));
        }
        return answer;
    }

    QByteArray body() {
        // Cases 0 to 7 give eight kinds of broken or non-object bodies. The default case, two in
        // ten, gives a compact mutated envelope.
        switch (below(10)) {
            case 0:
                return QByteArray();
            case 1: {
                QByteArray bytes(below(200), Qt::Uninitialized);
                for (char& c : bytes) c = char(random_.bounded(256));
                return bytes;
            }
            case 2: {
                // A valid envelope cut short.
                const QByteArray whole = QJsonDocument(envelope()).toJson(QJsonDocument::Compact);
                // The cut keeps fewer bytes than the whole, possibly none.
                return whole.left(below(int(whole.size())));
            }
            case 3:
                return QJsonDocument(QJsonArray{value(2), value(2)}).toJson();
            case 4:
                return QByteArray("[").repeated(2000);  // nesting deeper than the parser takes
            case 5: {
                QJsonObject answer = envelope();
                // A 200000-character message tests size rather than shape.
                answer.insert("retMsg", QString(200000, QChar(u'长')));
                return QJsonDocument(answer).toJson(QJsonDocument::Compact);
            }
            case 6:
                // A top-level string and null are valid JSON but not objects.
                return QByteArray("\"0\"");
            case 7:
                return QByteArray("null");
            default:
                return QJsonDocument(envelope()).toJson(QJsonDocument::Compact);
        }
    }

private:
    QRandomGenerator random_;
};

// Reads an answer the way the screens do; checks what must hold for every answer.
void readAnswer(const QJsonObject& answer) {
    // For every answer, success must mean exactly code "0", and a missing retCode must read as
    // "(null)".
    const QString code = Envelope::code(answer);
    EXPECT_EQ(Envelope::succeeded(answer), code == "0");
    if (!answer.contains("retCode")) {
        EXPECT_EQ(code, "(null)");
    }
    (void)Envelope::message(answer);
    const QJsonValue payload = Envelope::payload(answer);
    for (const QJsonValue& v : {payload, answer.value("retMsg"), answer.value("retCode")}) {
        (void)JsonValue::describe(v);
        (void)JsonValue::integerValue(v);
        const double d = JsonValue::doubleValue(v);
        // No reading of any value may give NaN, including texts such as "1e400" or "abc".
        EXPECT_FALSE(std::isnan(d));
        (void)JsonValue::boolValue(v);
    }
    // Model filling is run on the envelope, on an object payload and on each object inside an
    // array payload.
    FuzzModel model;
    model.setValuesForKeysWithDictionary(answer);
    if (payload.isObject()) model.setValuesForKeysWithDictionary(payload.toObject());
    if (payload.isArray())
        for (const QJsonValue& item : payload.toArray())
            if (item.isObject()) FuzzModel().setValuesForKeysWithDictionary(item.toObject());
}
}  // namespace

class EnvelopeFuzzTest : public AppTest {};

TEST_F(EnvelopeFuzzTest, RandomValuesAndEnvelopesAreReadWithoutHarm) {
    AnswerMaker maker(kSeed);
    // Over 3000 rounds, describe() must print null as "<null>", a bool as "1" or "0", and a text
    // unchanged. Numbers, arrays and objects are only read, not checked.
    for (int i = 0; i < 3000; ++i) {
        readAnswer(maker.envelope());
        readAnswer(maker.object(3));
        const QJsonValue value = maker.value(3);
        const QString described = JsonValue::describe(value);
        if (value.isNull()) {
            EXPECT_EQ(described, "<null>");
        } else if (value.isBool()) {
            EXPECT_EQ(described, value.toBool() ? "1" : "0");
        } else if (value.isString()) {
            EXPECT_EQ(described, value.toString());
        }
        (void)JsonValue::integerValue(maker.text());
        (void)JsonValue::doubleValue(maker.text());
    }
}

TEST_F(EnvelopeFuzzTest, AnswersOverTheWireCallExactlyOneBlock) {
    makeWindow();
    AnswerMaker maker(kSeed + 1);
    Response next;
    backend->onApi("Fuzz/answer", [&next](const Request&) { return next; });
    static const QByteArray contentTypes[] = {"application/json", "text/plain", "text/html", ""};
    static const int statuses[] = {200, 200, 200, 201, 404, 500};
    QElapsedTimer clock;
    clock.start();
    int successes = 0;
    for (int i = 0; i < 150; ++i) {
        // Bodies are paired with random content types and statuses, including 404 and 500.
        next =
            Response::bytes(maker.body(), contentTypes[maker.below(4)], statuses[maker.below(6)]);
        // About one post in 25 gets its connection dropped.
        next.dropConnection = maker.below(25) == 0;
        // The body is copied now because next is replaced in the following round.
        const QByteArray sent = next.body;
        int calls = 0;
        VTNetworkingTool::sharedInstance()->post(
            "Fuzz/answer", QJsonObject{{"case", i}}, i % 2 == 0,
            [&](const QJsonObject& answer) {
                ++calls;
                ++successes;
                // The success block may run only for a body that parses as a JSON object.
                EXPECT_TRUE(QJsonDocument::fromJson(sent).isObject()) << "case " << i;
                readAnswer(answer);
            },
            [&] { ++calls; });
        ASSERT_TRUE(ui::waitUntil([&] { return calls > 0; }, 15000)) << "case " << i;
        // Processing events after the first call lets a second, wrong call of a block show up
        // before the count is checked.
        ui::processEvents();
        EXPECT_EQ(calls, 1) << "case " << i;
    }
    // At least ten successes ensure the success path was actually exercised.
    EXPECT_GT(successes, 10);
    // No progress display may be left counted after all the posts finish, whichever way each one
    // ended.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    EXPECT_LT(clock.elapsed(), 60000);
}
