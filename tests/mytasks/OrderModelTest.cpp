/*
 * These tests check how OrderModel reads a case from JSON and what it shows. They cover how
 * orderModelWithDictionary turns each kind of JSON value into text, and how casesOfMyCaseAnswer
 * unpacks a list answer and keeps the image prefix in UserDefaults. They also check how countInfo
 * writes the time left before deadLine, how OrderState::ofOrder turns a node code, deadline, stop
 * flag and inside flag into a display state, and how fillOrderHeaderModel copies a case over an
 * existing OrderHeaderModel. Every model is built directly from JSON or fields, with no network.
 * Only the prefix test relies on state kept between calls, the prefix stored by the first answer.
 */
#include <QJsonArray>

#include "cases/OrderModel.h"
#include "mytasks/OrderState.h"
#include "platform/UserDefaults.h"
#include "support/AppTest.h"
#include "taskdetail/OrderHeaderModel.h"

class OrderModelTest : public AppTest {};

TEST_F(OrderModelTest, EntriesBecomeTextsAndTheNumberKeysReadAsTheirPercentText) {
    const QJsonObject entry{{"NId", 2},
                            {"comm", 1250},
                            {"pid", "31"},
                            {"cpId", 7.5},
                            {"inside", true},
                            {"busiName", "扫码推广"},
                            {"deadLine", QJsonValue::Null},
                            {"instanceId", "inst-9"},
                            {"caseNbr", 88},
                            {"areaList", "110100,120100"},
                            {"notAField", "x"},
                            {"isSave", true}};
    const OrderModel model = OrderModel::orderModelWithDictionary(entry);
    EXPECT_EQ(model.NId, "2");
    // NId is kept as the text "2", and nodeCode() reads that text back as the integer 2.
    EXPECT_EQ(model.nodeCode(), 2);
    EXPECT_EQ(model.comm, "1250");
    EXPECT_EQ(model.pid, "31");
    // A double keeps its fraction, so 7.5 reads "7.5". The bool true on the next line reads "1".
    EXPECT_EQ(model.cpId, "7.5");
    EXPECT_EQ(model.inside, "1");
    EXPECT_EQ(model.busiName, "扫码推广");
    EXPECT_TRUE(model.deadLine.isEmpty());
    EXPECT_EQ(model.instanceId, "inst-9");
    EXPECT_EQ(model.caseNbr, "88");
    EXPECT_EQ(model.areaList, "110100,120100");
    EXPECT_FALSE(model.isSave);
    // The number keys that are missing read "(null)"; other missing fields stay empty.
    for (const QString* field :
         {&model.timeoutLimit, &model.HaveGrid, &model.compID, &model.skuId, &model.isStop})
        EXPECT_EQ(*field, "(null)");
    // compName is absent like the number keys above, yet it stays a null QString rather than
    // "(null)".
    EXPECT_TRUE(model.compName.isNull());

    // An explicit null NId reads "<null>" and a missing one reads "(null)". nodeCode() gives 0 for
    // "<null>".
    const OrderModel bare = OrderModel::orderModelWithDictionary({{"NId", QJsonValue::Null}});
    EXPECT_EQ(bare.NId, "<null>");
    EXPECT_EQ(bare.nodeCode(), 0);
    EXPECT_EQ(OrderModel::orderModelWithDictionary({}).NId, "(null)");
}

TEST_F(OrderModelTest, MyCaseAnswerStoresTheImagePrefixAndJoinsItToEachLogo) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The middle element 5 is not an object and is skipped, so three entries give two cases.
    const QJsonArray list{QJsonObject{{"instanceId", "a"}, {"compLogo", "logo/1.png"}}, 5,
                          QJsonObject{{"instanceId", "b"}}};
    auto cases = OrderModel::casesOfMyCaseAnswer(
        QJsonObject{{"ossBaseUrl", "http://img.example/"}, {"caseList", list}});
    ASSERT_EQ(cases.size(), 2);
    // The prefix is kept under "ImgURLHeader", which later answers fall back on.
    EXPECT_EQ(defaults.stringForKey("ImgURLHeader"), "http://img.example/");
    EXPECT_EQ(cases[0].compLogo, "http://img.example/logo/1.png");
    EXPECT_EQ(cases[1].instanceId, "b");
    // A case without compLogo still gets the prefix, joined to an empty path.
    EXPECT_EQ(cases[1].compLogo, "http://img.example/");

    // An empty or mistyped prefix keeps the older one.
    for (const QJsonValue& prefix : {QJsonValue(""), QJsonValue(3), QJsonValue()}) {
        QJsonObject answer{{"caseList", QJsonArray{QJsonObject{{"compLogo", "x.png"}}}}};
        // A default QJsonValue is undefined, and in that case the key is left out rather than set
        // to null.
        if (!prefix.isUndefined()) answer.insert("ossBaseUrl", prefix);
        cases = OrderModel::casesOfMyCaseAnswer(answer);
        ASSERT_EQ(cases.size(), 1);
        EXPECT_EQ(cases[0].compLogo, "http://img.example/x.png");
    }
    // A caseList that is not an array, and an answer that is not an object, both give no cases.
    EXPECT_TRUE(OrderModel::casesOfMyCaseAnswer(QJsonObject{{"caseList", "none"}}).isEmpty());
    EXPECT_TRUE(OrderModel::casesOfMyCaseAnswer(QJsonValue("oops")).isEmpty());
}

TEST_F(OrderModelTest, RemainingTimeCountsWholeMinutesHoursAndDaysToTheDeadline) {
    const QDateTime now(QDate(2026, 5, 1), QTime(10, 0, 0));
    struct Case {
        qint64 msLeft;
        const char* text;
    };
    // Under one second left, including any negative time, reads as expired. From 1 s up to just
    // under a minute nothing is shown. Minutes are floored, so 119000 ms is 1 minute. Only when
    // days, hours and minutes are all present does the minute word take its longer form. For
    // example, 90060000 ms is 86400000 + 3600000 + 60000, which is 1 day, 1 hour and 1 minute.
    const Case cases[] = {{-5000, "已过期"},
                          {0, "已过期"},
                          {999, "已过期"},
                          {1000, ""},
                          {59000, ""},
                          {60000, "剩余1分"},
                          {119000, "剩余1分"},
                          {3600000, "剩余1小时"},
                          {3660000, "剩余1小时1分"},
                          {86400000, "剩余1天"},
                          {86460000, "剩余1天1分"},
                          {90000000, "剩余1天1小时"},
                          {90060000, "剩余1天1小时1分钟"},
                          {(2 * 86400 + 5 * 3600 + 7 * 60 + 30) * 1000LL, "剩余2天5小时7分钟"}};
    for (const Case& c : cases) {
        OrderModel model;
        // The deadline has whole seconds; the clock stands a fraction before or after.
        const QDateTime deadline = now.addSecs((c.msLeft + 999) / 1000);
        // countInfo parses deadLine in this slash format.
        model.deadLine = deadline.toString("yyyy/MM/dd HH:mm:ss");
        const QDateTime clock = deadline.addMSecs(-c.msLeft);
        EXPECT_EQ(model.countInfo(clock), QString::fromUtf8(c.text)) << c.msLeft;
    }
    for (const char* none : {"", "null", "<null>", "2026/05/01 null"}) {
        OrderModel model;
        model.deadLine = none;
        EXPECT_TRUE(model.countInfo(now).isEmpty()) << none;
    }
    OrderModel unreadable;
    unreadable.deadLine = "soon";
    EXPECT_EQ(unreadable.countInfo(now), "已过期");
}

TEST_F(OrderModelTest, StateTableFollowsTheNodeCodeAndTheImageRule) {
    const QDateTime now(QDate(2026, 5, 1), QTime(10, 0, 0));
    const QString future = "2026/05/02 11:30:00", past = "2026/04/30 10:00:00";
    struct Case {
        const char* nid;
        QString deadLine;
        const char* isStop;
        const char* inside;
        const char* text;
        const char* color;
        const char* image;  // "" hidden
        bool countShown;
        bool wide;
        const char* timeLine;  // "" hidden
    };
    // Codes -3 and -2 show red with nothing else. Codes 0 and "(null)" both show the completion
    // line built from completeTime, and codes 3 and 4 show the submission line built from subTime.
    // For codes 2 and 5 the image follows the deadline, isStop and inside. The wide image appears
    // only in the two rows with isStop "0" and inside "0", and code 5 never shows the count.
    const Case cases[] = {
        {"-3", future, "0", "1", "审核失败", "#ff0000", "", false, false, ""},
        {"-2", future, "0", "1", "活动终止", "#ff0000", "", false, false, ""},
        {"0", future, "0", "1", "已完成", "#ff7403", "", false, false, "处理时间\nC"},
        {"(null)", future, "0", "1", "已完成", "#ff7403", "", false, false, "处理时间\nC"},
        {"3", future, "0", "1", "审核中", "#ff7403", "", false, false, "提交时间\nS"},
        {"4", future, "0", "1", "审核中", "#ff7403", "", false, false, "提交时间\nS"},
        {"2", future, "0", "1", "进行中", "#ff7423", "task-cansubmit", true, false, ""},
        {"2", "", "0", "1", "进行中", "#ff7423", "task-cansubmit", true, false, ""},
        {"2", past, "1", "0", "已过期", "#989898", "buketijiao", false, false, ""},
        {"2", future, "1", "0", "进行中", "#ff7423", "task-cant", false, false, ""},
        {"2", future, "0", "0", "进行中", "#ff7423", "task-cant", true, true, ""},
        {"5", past, "0", "1", "需修改", "#ffa000", "task-cansubmit", false, false, ""},
        {"5", future, "1", "1", "需修改", "#ffa000", "task-cant", false, false, ""},
        {"5", future, "0", "0", "需修改", "#ffa000", "task-cant", false, true, ""},
        {"5", future, "0", "1", "需修改", "#ffa000", "task-cansubmit", false, false, ""},
    };
    for (const Case& c : cases) {
        OrderModel model;
        model.NId = c.nid;
        model.deadLine = c.deadLine;
        model.isStop = c.isStop;
        model.inside = c.inside;
        model.completeTime = "C";
        model.subTime = "S";
        const OrderState state = OrderState::ofOrder(model, now);
        // The label names the failing row in each message.
        const QString label = QString("%1 %2 %3 %4").arg(c.nid, c.deadLine, c.isStop, c.inside);
        EXPECT_TRUE(state.known) << label.toStdString();
        EXPECT_EQ(state.stateText, QString::fromUtf8(c.text)) << label.toStdString();
        EXPECT_EQ(state.stateColor, c.color) << label.toStdString();
        // An empty image or timeLine in the table means hidden, so the text is compared only when
        // it is shown.
        EXPECT_EQ(state.stateImageShown, *c.image != 0) << label.toStdString();
        if (*c.image) {
            EXPECT_EQ(state.stateImage, c.image) << label.toStdString();
        }
        EXPECT_EQ(state.countInfoShown, c.countShown) << label.toStdString();
        EXPECT_EQ(state.wideStateImage, c.wide) << label.toStdString();
        EXPECT_EQ(state.timeLineShown, *c.timeLine != 0) << label.toStdString();
        if (*c.timeLine) {
            EXPECT_EQ(state.timeLine, QString::fromUtf8(c.timeLine)) << label.toStdString();
        }
    }
    OrderModel inProgress;
    inProgress.NId = "2";
    inProgress.deadLine = future;
    EXPECT_EQ(OrderState::ofOrder(inProgress, now).countInfo, "剩余1天1小时30分钟");
    // -1, 1 and 6 fall outside the table, so their state is not known.
    for (const char* unknown : {"-1", "1", "6"}) {
        OrderModel model;
        model.NId = unknown;
        EXPECT_FALSE(OrderState::ofOrder(model, now).known) << unknown;
    }
}

TEST_F(OrderModelTest, ACaseFillsTheDetailModelOverTheMarketValues) {
    OrderHeaderModel header;
    header.count = "3";
    header.limit = "5";
    header.cities = "110100";
    header.starttime = "2026-04-01";
    header.pname = "old";
    // The case is built from JSON numbers so that the header's fields show their text forms.
    const OrderModel order =
        OrderModel::orderModelWithDictionary({{"pid", 31},
                                              {"cpId", 4},
                                              {"busiName", "扫码推广"},
                                              {"unit", "单"},
                                              {"commDes", "5元"},
                                              {"compLogo", "http://i/l.png"},
                                              {"compName", "星火"},
                                              {"compID", 12},
                                              {"HaveGrid", 0},
                                              {"inside", 1},
                                              {"areaList", "0"},
                                              {"isStop", 0},
                                              {"deadLine", "2026/05/02 10:00:00"},
                                              {"instanceId", "inst-1"},
                                              {"NId", 2}});
    order.fillOrderHeaderModel(header);
    // fillOrderHeaderModel sets orderType to 1 whatever the header held before.
    EXPECT_EQ(header.orderType, 1);
    EXPECT_EQ(header.pid, "31");
    EXPECT_EQ(header.cpid, "4");
    EXPECT_EQ(header.pname, "扫码推广");
    EXPECT_EQ(header.unit, "单");
    EXPECT_EQ(header.commdesc, "5元");
    EXPECT_EQ(header.headportrait, "http://i/l.png");
    EXPECT_EQ(header.compname, "星火");
    EXPECT_EQ(header.pcompid, "12");
    EXPECT_EQ(header.havegrid, "0");
    EXPECT_EQ(header.inside, "1");
    EXPECT_EQ(header.arealist, "0");
    EXPECT_EQ(header.isStop, "0");
    EXPECT_EQ(header.deadLine, "2026/05/02 10:00:00");
    EXPECT_EQ(header.orderID, "inst-1");
    EXPECT_EQ(header.nid, "2");
    // What a case doesn't carry keeps the market's values.
    EXPECT_EQ(header.count, "3");
    EXPECT_EQ(header.limit, "5");
    EXPECT_EQ(header.cities, "110100");
    EXPECT_EQ(header.starttime, "2026-04-01");
}
