/*
 * Tests CityRequestTool, the shared city list behind Frame/GetCityOrder. The tool fetches the list
 * at most once per day, as set by the stored "cityRequestDateStr", keeps it in a file at
 * cityFilePath, and hands each new list to the callback registered per owner object. Holder is
 * such an owner: listen registers a callback that records every list it receives. The tests cover
 * daily refetching, callback replacement and owner deletion, and name/code lookups. They also
 * cover malformed answers and corrupt files, which must leave the stored list and date untouched,
 * and WorkCityModel's parsing, ordering and archive.
 */
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <algorithm>

#include "market/CityRequestTool.h"
#include "market/LocationFixtures.h"
#include "platform/FileWriteQueue.h"
#include "platform/Home.h"
#include "support/Toasts.h"

using backend::Response;
using fixtures::stored;

namespace {
QStringList namesOf(const QList<WorkCityModel>& cities) {
    QStringList names;
    for (const WorkCityModel& c : cities) names.append(c.name);
    return names;
}

// Writes bytes straight into the city file, bypassing the tool, so the next read parses exactly
// these bytes.
void writeFile(const QByteArray& bytes) {
    QFile file(CityRequestTool::cityFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Same yyyy-MM-dd form as the stored request date, so stored dates compare equal to it.
QString today() {
    return QDate::currentDate().toString("yyyy-MM-dd");
}
}  // namespace

class CityRequestToolTest : public AppTest {
protected:
    CityRequestTool* tool() { return CityRequestTool::sharedInstance(); }
    // Collects what a holder's block receives.
    struct Holder : QObject {
        // One entry per callback call, in order of arrival.
        QList<QList<WorkCityModel>> lists;
    };
    // The holder's address is the owner key. Registering again for the same holder replaces its
    // block rather than adding a second one.
    void listen(Holder& holder) {
        tool()->setCityRequestCallBack(&holder, [&holder](const QList<WorkCityModel>& cities) {
            holder.lists.append(cities);
        });
    }
};

// With nothing stored, allCities returns empty and starts a fetch with an empty body. The answer
// reaches the holder, stamps today's date, and is written to City.plist once the write queue is
// idle.
TEST_F(CityRequestToolTest, FetchesOnceADayAndKeepsTheListInTheCaches) {
    backend->replyEnvelope("Frame/GetCityOrder", 0, "", fixtures::demoCities());
    Holder screen;
    listen(screen);
    EXPECT_TRUE(tool()->allCities().isEmpty());
    ASSERT_TRUE(ui::waitUntil([&] { return screen.lists.size() == 1; }));
    EXPECT_EQ(namesOf(screen.lists[0]), (QStringList{"北京市", "上海市", "广州市"}));
    EXPECT_EQ(backend->apiRequests("Frame/GetCityOrder")[0].body, QByteArray());
    EXPECT_EQ(stored("cityRequestDateStr"), today());
    ASSERT_TRUE(ui::waitUntil([] { return FileWriteQueue::shared().isIdle(); }));
    EXPECT_TRUE(QFile::exists(Home::caches() + "/City.plist"));

    // Read again the same day: the stored list, no fetch.
    backend->clearLog();
    EXPECT_EQ(namesOf(tool()->allCities()), (QStringList{"北京市", "上海市", "广州市"}));
    ASSERT_TRUE(fixtures::flushRequests(*backend));
    EXPECT_EQ(backend->apiCount("Frame/GetCityOrder"), 0);

    // The next day: yesterday's list at once, then the new one replaces it.
    UserDefaults::standardUserDefaults().setObject(
        QDate::currentDate().addDays(-1).toString("yyyy-MM-dd"), "cityRequestDateStr");
    // With yesterday's date stored, allCities still returns the three stored cities at once. The
    // fetch it starts then replaces them with the single new city and stamps today again.
    backend->replyEnvelope("Frame/GetCityOrder", 0, "",
                           QJsonArray{fixtures::city("深圳市", "340")});
    EXPECT_EQ(tool()->allCities().size(), 3);
    ASSERT_TRUE(ui::waitUntil([&] { return screen.lists.size() == 2; }));
    EXPECT_EQ(namesOf(tool()->getLocalCityArray()), QStringList{"深圳市"});
    EXPECT_EQ(stored("cityRequestDateStr"), today());
}

// gone registers first and is deleted before the answer arrives, so its block never runs. first's
// second registration replaces its first block, so exactly one call lands in first.lists through
// the newer block.
TEST_F(CityRequestToolTest, EveryWaitingHolderHearsOfTheNewList) {
    backend->replyEnvelope("Frame/GetCityOrder", 0, "", fixtures::demoCities());
    Holder first, second;
    auto* gone = new Holder;
    int goneCalls = 0;
    tool()->setCityRequestCallBack(gone, [&goneCalls](const auto&) { ++goneCalls; });
    listen(first);
    tool()->allCities();
    listen(second);
    // The first holder sets a new block: only the newer one runs.
    int replaced = 0;
    tool()->setCityRequestCallBack(&first, [&](const auto& cities) {
        ++replaced;
        first.lists.append(cities);
    });
    delete gone;
    ASSERT_TRUE(ui::waitUntil([&] { return second.lists.size() == 1; }));
    EXPECT_EQ(first.lists.size(), 1);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(goneCalls, 0);
}

// Lookups on a stored list never fetch. A duplicated name resolves to the last entry, and names
// must match exactly. An unknown name gives "0", and an unknown or empty code gives "".
TEST_F(CityRequestToolTest, LookUpsBetweenNamesAndCodes) {
    QJsonArray cities = fixtures::demoCities();
    cities.append(fixtures::city("北京市", "999"));
    fixtures::storeCities(cities);
    struct Case {
        QString argument, code, name;
    } cases[] = {
        {"北京市", "999", ""},                      // the last of two equal names
        {"上海市", "289", ""},  {"上海", "0", ""},  // exact names only
        {"257", "0", "广州市"}, {"404", "0", ""},  {"", "0", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tool()->checkCityIDForCity(c.argument), c.code) << c.argument.toStdString();
        EXPECT_EQ(tool()->checkCityForCityID(c.argument), c.name) << c.argument.toStdString();
    }
    ASSERT_TRUE(fixtures::flushRequests(*backend));
    EXPECT_EQ(backend->apiCount("Frame/GetCityOrder"), 0);
}

// With no list stored, lookups answer "0" and "" at once and start a fetch. After the three cities
// arrive, the same calls resolve.
TEST_F(CityRequestToolTest, LookUpsWithoutAListFetchOne) {
    backend->replyEnvelope("Frame/GetCityOrder", 0, "", fixtures::demoCities());
    EXPECT_EQ(tool()->checkCityIDForCity("北京市"), "0");
    EXPECT_EQ(tool()->checkCityForCityID("131"), "");
    ASSERT_TRUE(ui::waitUntil([&] { return tool()->getLocalCityArray().size() == 3; }));
    EXPECT_EQ(tool()->checkCityIDForCity("北京市"), "131");
    EXPECT_EQ(tool()->checkCityForCityID("131"), "北京市");
}

// A stored list with an old date forces a fetch on each case's allCities, which still returns the
// stored 成都市 at once. Only array payloads reach the callbacks, and they arrive as an empty list
// when the array holds no objects. Only the refusal toasts. No case rewrites the stored list or
// the date.
TEST_F(CityRequestToolTest, MalformedAnswersNeitherStoreNorCrash) {
    fixtures::storeCities(QJsonArray{fixtures::city("成都市", "75")});
    UserDefaults::standardUserDefaults().setObject("2000-01-01", "cityRequestDateStr");
    struct Case {
        const char* name;
        Response answer;
        int calls;  // the blocks' calls
        QString toast;
    } cases[] = {
        {"object", Response::envelope(0, "", QJsonObject{{"name", "x"}}), 0, ""},
        {"string", Response::envelope(0, "", "[]"), 0, ""},
        {"null", Response::envelope(0, "", QJsonValue::Null), 0, ""},
        {"missing", Response::envelope(0), 0, ""},
        {"empty", Response::envelope(0, "", QJsonArray{}), 1, ""},
        {"no objects", Response::envelope(0, "", QJsonArray{1, "a", QJsonValue::Null}), 1, ""},
        {"refused", Response::envelope(-1, "busy", fixtures::demoCities()), 0,
         "获取城市列表失败,请重试!"},
        {"server error", Response::bytes("", "text/html", 500), 0, ""},
        {"broken json", Response::bytes("{\"retCode\":0,\"retObj\":[", "application/json"), 0, ""},
        {"huge garbage", Response::bytes(QByteArray(2 << 20, 'x'), "application/json"), 0, ""},
    };
    makeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::forgetToasts();
        backend->reply("Frame/GetCityOrder", c.answer);
        Holder screen;
        listen(screen);
        EXPECT_EQ(namesOf(tool()->allCities()), QStringList{"成都市"});
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/GetCityOrder") > 0; }));
        ASSERT_TRUE(fixtures::flushRequests(*backend));
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        }
        EXPECT_EQ(screen.lists.size(), c.calls);
        if (c.calls) {
            EXPECT_TRUE(screen.lists[0].isEmpty());
        }
        EXPECT_EQ(namesOf(tool()->getLocalCityArray()), QStringList{"成都市"});
        EXPECT_EQ(stored("cityRequestDateStr"), "2000-01-01");
        backend->clearLog();
    }
}

// Every field is turned into text whatever its JSON type: 131 becomes "131", 1.5 "1.5", true "1".
// Null, an array or a missing key give "". Unknown keys are ignored.
TEST_F(CityRequestToolTest, ACityTakesLooselyTypedValuesAsText) {
    const QJsonObject raw{{"bdcode", 131},
                          {"name", "北京市"},
                          {"code", "12"},
                          {"father", 1.5},
                          {"id", "8"},
                          {"level", true},
                          {"hot", QJsonValue::Null},
                          {"nameen", QJsonArray{1}},
                          {"extra", "x"}};
    const WorkCityModel city = WorkCityModel::cityModelWithDic(raw);
    EXPECT_EQ(city.bdcode, "131");
    EXPECT_EQ(city.fatherStr, "1.5");
    EXPECT_EQ(city.cityID, "8");
    EXPECT_EQ(city.levelStr, "1");
    EXPECT_EQ(city.hotStr, "");
    EXPECT_EQ(city.nameen, "");
    EXPECT_EQ(WorkCityModel::cityModelWithDic({}).fatherStr, "");
}

// Ordered by the code's numeric value: "-1" first, then "abc", then "9" before "10", which a text
// comparison would reverse.
TEST_F(CityRequestToolTest, CompareCitySortsByTheNumberOfItsCode) {
    QList<WorkCityModel> cities;
    for (const char* code : {"10", "9", "abc", "-1"}) {
        WorkCityModel city;
        city.code = code;
        city.name = code;
        cities.append(city);
    }
    std::stable_sort(cities.begin(), cities.end(),
                     [](const auto& a, const auto& b) { return a.compareCity(b) < 0; });
    EXPECT_EQ(namesOf(cities), (QStringList{"-1", "abc", "9", "10"}));
}

// A round trip through the file keeps every encoded field equal, aWord included, which
// cityModelWithDic does not set.
TEST_F(CityRequestToolTest, TheArchiveKeepsAllNineFields) {
    WorkCityModel city =
        WorkCityModel::cityModelWithDic(fixtures::city("北京市", "131", 5, "beijing"));
    city.aWord = "B";
    tool()->archiverCityArray({city});
    const auto read = tool()->getLocalCityArray();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].encodeWithCoder(), city.encodeWithCoder());
    EXPECT_EQ(read[0].aWord, "B");
    EXPECT_EQ(read[0].hotStr, "1");
}

// Each file is unreadable as a list: empty, not JSON, an object instead of an array, an array with
// a non-object, a numeric bdcode, a name given as an array, or a megabyte of '['. Today's date is
// stored and the fetch is refused, so lookups fall back to "0". A valid file written afterwards is
// read again.
TEST_F(CityRequestToolTest, ACorruptFileCountsAsMissing) {
    const QByteArray files[] = {
        "",
        "not json at all",
        R"({"bdcode":"131","name":"北京市"})",
        R"([{"bdcode":"131","name":"北京市"}, 7])",
        R"([{"bdcode":131,"name":"北京市"}])",
        R"([{"bdcode":"131","name":["北京市"]}])",
        QByteArray(1 << 20, '['),
    };
    backend->replyEnvelope("Frame/GetCityOrder", 1, "down");
    for (const QByteArray& bytes : files) {
        writeFile(bytes);
        UserDefaults::standardUserDefaults().setObject(today(), "cityRequestDateStr");
        EXPECT_TRUE(tool()->getLocalCityArray().isEmpty()) << bytes.left(40).toStdString();
        EXPECT_TRUE(tool()->allCities().isEmpty());
        EXPECT_EQ(tool()->checkCityIDForCity("北京市"), "0");
    }
    writeFile(R"([{"bdcode":"131","name":"北京市"}])");
    EXPECT_EQ(tool()->checkCityIDForCity("北京市"), "131");
}

// 1500 cities and one string. The string is dropped, and the 1500 reach the callback, the file and
// the lookups: "城市1234" maps to bdcode 100 + 1234 = 1334. The wait allows 30 s.
TEST_F(CityRequestToolTest, ALongListIsReadAsideAndStoredAsAShortOneIs) {
    QJsonArray cities;
    for (int i = 0; i < 1500; ++i)
        cities.append(QJsonObject{
            {"id", i}, {"name", QString("城市%1").arg(i)}, {"bdcode", QString::number(100 + i)}});
    cities.append("not a city");
    backend->replyEnvelope("Frame/GetCityOrder", 0, "", cities);
    Holder screen;
    listen(screen);
    tool()->getCityList();
    ASSERT_TRUE(ui::waitUntil([&] { return screen.lists.size() == 1; }, 30000));
    ASSERT_EQ(screen.lists[0].size(), 1500);
    EXPECT_EQ(screen.lists[0].last().name, "城市1499");
    EXPECT_EQ(screen.lists[0].last().bdcode, "1599");
    EXPECT_EQ(stored("cityRequestDateStr"), today());
    const QList<WorkCityModel> kept = tool()->getLocalCityArray();
    ASSERT_EQ(kept.size(), 1500);
    EXPECT_EQ(kept.first().name, "城市0");
    EXPECT_EQ(tool()->checkCityIDForCity("城市1234"), "1334");
}
