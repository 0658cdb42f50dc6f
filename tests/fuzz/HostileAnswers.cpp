/*
 * Builds hostile variants of well-formed back-end answers and chat frames, drawing every choice
 * from one seeded generator, so the same seed and inputs replay the same run. mutate parses the
 * valid body, resets chance_ and growAll_, and picks one of thirteen cases: pass through, pad past
 * the size limit, junk body, swapped HTTP status, dropped connection, changed content type,
 * rewritten retCode, or a recursive rewrite of the whole object. mutateValue walks objects and
 * arrays: it drops keys, hands lists to grown, and swaps leaves for extreme or wrongType values.
 * mutateFrame does the same for chat frames and returns compact JSON text.
 */
#include "HostileAnswers.h"

#include <QJsonDocument>
#include <limits>

using backend::Response;

namespace {
// Lists grow to at most this many bytes of JSON, so one answer stays a few megabytes.
constexpr qsizetype kGrownListBytes = 3 * 1024 * 1024;
// Longer than any answer the app takes (8 MiB).
constexpr qsizetype kOverlongBytes = 9 * 1024 * 1024;
// Depth from which mutateValue no longer grows arrays; grown passes this depth, so an item mutated
// inside a grown list never grows again.
constexpr int kMaxDepth = 8;
// A refusal's message far longer than any screen shows (a megabyte of UTF-8).
constexpr qsizetype kLongMessageCharacters = 350 * 1024;
}  // namespace

// Mixes integers at and beyond the qint64 and int32 limits, doubles near the limits of double,
// numeric and non-numeric strings, a 20000-character string, path and URL-like strings, null and
// both booleans. The list is built anew on each call; extreme keeps one copy.
QJsonArray HostileAnswers::extremeValues() {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    return QJsonArray{qint64(1000000000000000000),
                      -qint64(1000000000000000000),
                      max,
                      min,
                      18446744073709551615.0,
                      -1,
                      0,
                      2147483647,
                      2147483648.0,
                      -2147483649.0,
                      1.5,
                      1e308,
                      -1e308,
                      4.9e-324,
                      "1000000000000000000",
                      "9223372036854775807",
                      "-9223372036854775808",
                      "99999999999999999999",
                      "-99999999999999999999",
                      "1e18",
                      "1e400",
                      "NaN",
                      "-inf",
                      "0x7fffffff",
                      "",
                      " ",
                      "-1",
                      "abc",
                      "<null>",
                      "(null)",
                      QString(20000, QChar(u'长')),
                      QString::fromUtf8("\xF0\x9F\x98\x80\xE2\x80\xAE\x00x", 9),
                      "file:///etc/passwd",
                      "javascript:alert(1)",
                      "../../../../etc/passwd",
                      QJsonValue(QJsonValue::Null),
                      true,
                      false};
}

// Picks one entry uniformly, since below(n) returns 0 to n-1; the static list is built on the
// first call only.
QJsonValue HostileAnswers::extreme() {
    static const QJsonArray values = extremeValues();
    return values.at(below(int(values.size())));
}

// Gives a value of another JSON type. Case 0 wraps a value in an array, or an array in an object
// under "0". Case 1 wraps a value in an object under "value", or an object in an array. Case 2
// turns a string into a random boolean and anything else into its string form. Case 3 returns an
// extreme value, which may share the original type.
QJsonValue HostileAnswers::wrongType(const QJsonValue& value) {
    switch (below(4)) {
        case 0:
            return value.isArray() ? QJsonValue(QJsonObject{{"0", value}}) : QJsonArray{value};
        case 1:
            return value.isObject() ? QJsonValue(QJsonArray{value}) : QJsonObject{{"value", value}};
        case 2:
            return value.isString() ? QJsonValue(below(2) == 0)
                                    : QJsonValue(value.toVariant().toString());
        default:
            return extreme();
    }
}

// Repeats the seeds into a list whose JSON stays near kGrownListBytes. It averages the compact
// size of each seed, picks a target of 100, 2000, 20000 or 100000 items, and caps it by the byte
// budget. Example: seeds averaging 30 bytes allow 3145728 / 30 = 104857 items, so every target
// fits. At 100 bytes the cap is 31457, which cuts 100000 down. Items cycle through the seeds, and
// about one in fifty is mutated.
QJsonArray HostileAnswers::grown(const QJsonArray& list) {
    QJsonArray seeds = list;
    // An empty list has nothing to repeat, so an empty object, one extreme value and an empty
    // array are repeated instead; this also keeps the divisions by seeds.size() away from zero.
    if (seeds.isEmpty()) seeds = QJsonArray{QJsonObject{}, extreme(), QJsonArray{}};
    qsizetype itemBytes = 0;
    for (const QJsonValue& item : seeds)
        itemBytes += QJsonDocument(QJsonArray{item}).toJson(QJsonDocument::Compact).size();
    // Clamped to at least 1, so the byte budget is never divided by zero.
    itemBytes = std::max<qsizetype>(1, itemBytes / seeds.size());
    static const int targets[] = {100, 2000, 20000, 100000};
    const qsizetype count =
        std::min<qsizetype>(targets[below(int(std::size(targets)))], kGrownListBytes / itemBytes);
    QJsonArray result;
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonValue& item = seeds.at(i % seeds.size());
        result.append(below(50) == 0 ? mutateValue(item, kMaxDepth) : item);  // no growth inside
    }
    return result;
}

// Recursively rewrites a value. Each object key is removed with chance 1 in chance_*4; otherwise
// its value is mutated. Arrays below kMaxDepth are replaced by grown when growAll_ is set, or with
// chance 1 in chance_*2; otherwise each element is mutated. A scalar survives unless
// below(chance_) is zero. It then becomes a wrong-type value one time in four and an extreme value
// otherwise. With chance_ 3, keys drop 1 in 12, lists grow 1 in 6, and leaves change 1 in 3.
QJsonValue HostileAnswers::mutateValue(const QJsonValue& value, int depth) {
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        // The keys are copied first because the loop removes and inserts entries of object while
        // it walks them.
        const QStringList keys = object.keys();
        for (const QString& key : keys) {
            if (below(chance_ * 4) == 0)
                object.remove(key);
            else
                object.insert(key, mutateValue(object.value(key), depth + 1));
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        // Depth only limits growth; nested objects and arrays are walked however deep they go.
        if (depth < kMaxDepth && (growAll_ || below(chance_ * 2) == 0)) return grown(list);
        for (qsizetype i = 0; i < list.size(); ++i) list[i] = mutateValue(list.at(i), depth + 1);
        return list;
    }
    if (below(chance_) != 0) return value;
    return below(4) == 0 ? wrongType(value) : extreme();
}

// Returns one of six bodies that are no usable answer: empty, 0 to 299 random bytes, 100000 open
// brackets, an envelope whose retObj opens 5000 nested objects that never close, the literal null,
// or an HTML error page.
QByteArray HostileAnswers::junk() {
    switch (below(6)) {
        case 0:
            return QByteArray();
        case 1: {
            QByteArray bytes(below(300), Qt::Uninitialized);
            for (char& c : bytes) c = char(random_.bounded(256));
            return bytes;
        }
        case 2:
            return QByteArray("[").repeated(100000);
        case 3:
            // The body starts like a real envelope, so a reader gets past the prefix before the
            // unclosed nesting.
            return QByteArray("{\"retCode\":\"0\",\"retObj\":") +
                   QByteArray("{\"a\":").repeated(5000);
        case 4:
            return "null";
        default:
            return "<html><body>502 Bad Gateway</body></html>";
    }
}

// Starts from a copy of valid, so status, headers and flags carry over unless a case changes them.
// chance_ and growAll_ are reset first because an earlier case 6 leaves them at 1000 and true.
// Cases 0 to 5 and 12 return at once. Case 6 and cases 7 to 11 fall through to the recursive
// rewrite.
Response HostileAnswers::mutate(const Response& valid) {
    Response answer = valid;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(valid.body, &error);
    // A body that parses as an array or a scalar counts as non-JSON here, because the rewrite and
    // case 5 need an object.
    const bool json = error.error == QJsonParseError::NoError && document.isObject();
    chance_ = 3;
    growAll_ = false;
    switch (below(13)) {
        case 0:
            return answer;  // now and then the answer goes through, so what follows runs too
        case 12:
            // Well-formed, but longer than any answer may be.
            answer.body += QByteArray(kOverlongBytes, ' ');
            return answer;
        case 1:
            answer.body = junk();
            return answer;
        case 2: {
            static const int statuses[] = {204, 301, 302, 307, 308, 400, 401, 404, 500, 502};
            answer.status = statuses[below(int(std::size(statuses)))];
            // Assigning headers replaces every header copied from valid, not just Location; other
            // statuses keep the headers of valid.
            if (answer.status == 301 || answer.status == 302)
                answer.headers = {{"Location", below(2) == 0 ? QByteArray("file:///etc/passwd")
                                                             : QByteArray("javascript:alert(1)")}};
            // Back to the same path: a client that follows sends the request again.
            if (answer.status == 307 || answer.status == 308)
                answer.headers = {{"Location", QByteArray("?again=1")}};
            return answer;
        }
        case 3:
            // Only the flag changes; body, status and headers stay those of valid.
            answer.dropConnection = true;
            return answer;
        case 4:
            // Either a non-JSON type or an empty one, over the unchanged body.
            answer.contentType = below(2) == 0 ? "text/html" : "";
            return answer;
        case 5:
            // A non-object body is returned untouched in this case.
            if (json) {
                QJsonObject object = document.object();
                object.insert("retCode", extreme());
                if (below(2) == 0)
                    object.insert("retMsg", QString(kLongMessageCharacters, QChar(0x957F)));
                answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
            }
            return answer;
        case 6:
            chance_ = 1000;  // lists grown huge, values as they were
            growAll_ = true;
            break;
        default:
            break;
    }
    // Reached only from case 6 and cases 7 to 11.
    if (!json) {
        answer.body = junk();
        return answer;
    }
    // The whole envelope goes through mutateValue from depth 0, so retCode itself may be dropped
    // or replaced.
    QJsonObject object = mutateValue(document.object(), 0).toObject();
    // The envelope itself mostly stays, so the readers of the payload get their turn.
    if (below(4) != 0 && document.object().contains("retCode"))
        object.insert("retCode", document.object().value("retCode"));
    answer.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return answer;
}

// Works like mutate, for one chat frame. One case in eight passes the frame through, and one
// replaces it with junk. One sets type to an extreme value, and the other five run mutateValue
// over the whole frame. Every case but the junk one returns compact JSON text.
QString HostileAnswers::mutateFrame(const QJsonObject& frame) {
    // Reset because a case 6 in mutate may have left chance_ at 1000 with every list grown.
    chance_ = 3;
    growAll_ = false;
    QJsonObject hostile = frame;
    switch (below(8)) {
        case 0:
            break;  // now and then the frame goes through, so what follows runs too
        case 1:
            // Latin-1 maps each byte to one character, so random bytes always convert.
            return QString::fromLatin1(junk());
        case 2:
            hostile.insert("type", extreme());
            break;
        default:
            hostile = mutateValue(frame, 0).toObject();
            // The frame's kind and its request number mostly stay, so the readers of the
            // rest get their turn.
            for (const char* key : {"type", "seq"})
                if (below(4) != 0 && frame.contains(key)) hostile.insert(key, frame.value(key));
            break;
    }
    return QString::fromUtf8(QJsonDocument(hostile).toJson(QJsonDocument::Compact));
}
