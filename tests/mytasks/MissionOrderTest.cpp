/*
 * Checks how a MissionOrder row turns an OrderModel into its state text and colour, time line,
 * countdown, state image, price and layout. Each case builds its model from one fixed entry
 * through rowOrder. The clock is pinned to kRowNow, so deadlines given as offsets by deadlineIn
 * give exact remaining times. One row is refilled case after case, so the tests also prove that
 * nothing of one model stays on screen for the next. A last test builds rows at three screen
 * widths and checks where each part lands.
 */
#include <QLabel>
#include <QTextDocument>

#include "mytasks/MissionOrder.h"
#include "mytasks/ViewStyle.h"
#include "platform/Clock.h"
#include "platform/Screen.h"
#include "services/ColorHex.h"
#include "support/AppTest.h"

namespace {
// SetUp sets the clock to this instant and deadlineIn counts from it, so every countdown in the
// tables is exact.
const QDateTime kRowNow(QDate(2026, 12, 13), QTime(12, 0, 0));

// Gives the "yyyy/MM/dd HH:mm:ss" form the entries use; negative seconds give a deadline already
// passed, e.g. -5 is five seconds before kRowNow.
QString deadlineIn(qint64 seconds) {
    return kRowNow.addSecs(seconds).toString("yyyy/MM/dd HH:mm:ss");
}

// Starts from a case holding every field the row reads, so each case only names the keys that
// differ.
OrderModel rowOrder(const QJsonObject& extra) {
    QJsonObject entry{{"busiName", "门店海报张贴"},
                      {"comm", 1250},
                      {"commDes", "每张2元"},
                      {"compName", "星火团队"},
                      {"inside", 1},
                      {"isStop", 0},
                      {"subTime", "2026/12/01 10:00:00"},
                      {"completeTime", "2026/12/05 18:30:00"}};
    // QJsonObject::insert replaces an existing key, so {"inside", 0} overrides the base value 1
    // rather than adding a second entry.
    for (auto it = extra.begin(); it != extra.end(); ++it) entry.insert(it.key(), it.value());
    return OrderModel::orderModelWithDictionary(entry);
}
}  // namespace

class MissionOrderTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Set before the row is built, so any time the row reads is kRowNow.
        Clock::setNowForTesting(kRowNow);
        host = std::make_unique<QWidget>();
        host->resize(375, 112);
        // host owns the row through Qt parenting, so the plain pointer is freed with host.
        row = new MissionOrder(QRect(0, 0, 375, 112), host.get());
        host->show();
    }
    // Compares colours by their lower-case #rrggbb name, the form the case tables use.
    QString color(QWidget* view) { return viewStyle::textColor(view).name(); }

    std::unique_ptr<QWidget> host;
    MissionOrder* row = nullptr;
};

TEST_F(MissionOrderTest, ShowsEachStateWithItsTextColourTimeAndImage) {
    struct Case {
        const char* name;
        QJsonObject entry;
        QString state;
        QString stateColor;
        QString time;       // the time line's plain text; empty: hidden
        QString countdown;  // shown remaining time; empty: hidden
        QSize image;        // empty: hidden
    } cases[] = {
        {"failed", {{"NId", -3}}, "审核失败", "#ff0000", "", "", {}},
        {"stopped", {{"NId", "-2"}}, "活动终止", "#ff0000", "", "", {}},
        {"done", {{"NId", 0}}, "已完成", "#ff7403", "处理时间\n2026/12/05 18:30:00", "", {}},
        {"in review", {{"NId", 3}}, "审核中", "#ff7403", "提交时间\n2026/12/01 10:00:00", "", {}},
        {"in review 4", {{"NId", 4}}, "审核中", "#ff7403", "提交时间\n2026/12/01 10:00:00", "", {}},
        {"in progress",
         {{"NId", 2}, {"deadLine", deadlineIn(2 * 3600 + 30)}},
         "进行中",
         "#ff7423",
         "",
         "剩余2小时",
         {61, 20}},
        {"in progress outside",
         {{"NId", 2}, {"inside", 0}, {"deadLine", deadlineIn(90060)}},
         "进行中",
         "#ff7423",
         "",
         "剩余1天1小时1分钟",
         {109, 20}},
        {"in progress paused",
         {{"NId", 2}, {"isStop", 1}, {"deadLine", deadlineIn(3600)}},
         "进行中",
         "#ff7423",
         "",
         "",
         {71, 20}},
        {"in progress expired",
         {{"NId", 2}, {"isStop", 1}, {"deadLine", deadlineIn(-5)}},
         "已过期",
         "#989898",
         "",
         "",
         {69, 18}},
        {"in progress without deadline",
         {{"NId", 2}, {"deadLine", "null"}},
         "进行中",
         "#ff7423",
         "",
         "",
         {61, 20}},
        {"needs changes",
         {{"NId", 5}, {"deadLine", deadlineIn(7200)}},
         "需修改",
         "#ffa000",
         "",
         "",
         {61, 20}},
        {"needs changes expired",
         {{"NId", 5}, {"deadLine", deadlineIn(-60)}},
         "需修改",
         "#ffa000",
         "",
         "",
         {61, 20}},
        {"needs changes outside",
         {{"NId", 5}, {"inside", "0"}},
         "需修改",
         "#ffa000",
         "",
         "",
         {109, 20}},
        {"unparsable deadline",
         {{"NId", 2}, {"deadLine", "明天"}},
         "已过期",
         "#989898",
         "",
         "",
         {69, 18}},
    };
    // The same row takes every case in turn. Worked numbers: 2*3600+30 seconds shows only two
    // hours, so the 30 seconds are dropped; 90060 = 86400+3600+60 shows one day, one hour and one
    // minute. A paused case with its deadline ahead hides the countdown, but paused with a passed
    // deadline, or a deadline that cannot be parsed, switches to the expired state. NId works
    // whether it is given as a number or as a string such as "-2".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->setModel(rowOrder(c.entry));
        EXPECT_EQ(row->stateLabel()->text(), c.state);
        EXPECT_EQ(color(row->stateLabel()), c.stateColor);
        EXPECT_EQ(ui::isShown(row->timelabel()), !c.time.isEmpty());
        if (!c.time.isEmpty()) {
            // The time label holds rich text; QTextDocument drops the markup, so the comparison
            // sees the two lines joined by a newline.
            QTextDocument document;
            document.setHtml(row->timelabel()->text());
            EXPECT_EQ(document.toPlainText(), c.time);
        }
        EXPECT_EQ(ui::isShown(row->countdownLabel()) ? row->countdownLabel()->text() : QString(),
                  c.countdown);
        // A default QSize is invalid, and that marks the cases whose image must stay hidden.
        EXPECT_EQ(ui::isShown(row->stateImage()), c.image.isValid());
        if (c.image.isValid()) {
            EXPECT_EQ(row->stateImage()->size(), c.image);
            // The image ends 1 beyond the state label and is centred on the logo.
            EXPECT_EQ(row->stateImage()->geometry().right(),
                      row->stateLabel()->geometry().right() + 1);
            EXPECT_EQ(row->stateImage()->geometry().center().y(),
                      row->teamImage()->geometry().center().y());
        }
    }
}

// comm counts hundredths: 1250 gives 12.50 and 300 gives 3.00, while a null or non-numeric comm
// gives 0.00. Failed adds "/unit" in a second style, done shows "+" and 元 and ignores the unit,
// and in progress shows commDes in place of the amount, adding "/unit" only when a unit is given.
TEST_F(MissionOrderTest, PricesByStateAndUnit) {
    struct Case {
        QJsonObject entry;
        QString text;  // plain text of the price
        bool twoStyles;
    } cases[] = {
        {{{"NId", -3}, {"unit", "份"}}, "¥12.50/份", true},
        {{{"NId", 0}, {"unit", "份"}}, "+12.50元", false},
        {{{"NId", 3}}, "¥12.50", false},
        {{{"NId", 2}}, "每张2元", false},
        {{{"NId", 2}, {"unit", "张"}}, "每张2元/张", true},
        {{{"NId", 3}, {"comm", QJsonValue()}}, "¥0.00", false},
        {{{"NId", 3}, {"comm", "abc"}}, "¥0.00", false},
    };
    for (const Case& c : cases) {
        row->setModel(rowOrder(c.entry));
        QLabel* price = row->priceLabel();
        QTextDocument document;
        document.setHtml(price->text());
        // Only rich text needs the document's plain text; a plain label is compared as it stands.
        const QString shown =
            price->textFormat() == Qt::RichText ? document.toPlainText() : price->text();
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(price->textFormat() == Qt::RichText, c.twoStyles) << c.text.toStdString();
        if (c.twoStyles) {
            // Two-style prices carry inline spans: 16px for the amount and 12px for the unit part.
            EXPECT_TRUE(price->text().contains("font-size:16px; color:#fe7200;"));
            EXPECT_TRUE(price->text().contains("font-size:12px; color:#545454;"));
        } else {
            // One-style prices take the label's own colour and a 17px font.
            EXPECT_EQ(color(price), "#fe7200");
            EXPECT_EQ(price->font().pixelSize(), 17);
        }
    }
}

// First fills the row with a draft case whose time line shows, then refills it with node codes -1
// and 1, which have no state, and checks that every part tied to a state is cleared.
TEST_F(MissionOrderTest, ARowFilledAgainKeepsNothingOfTheCaseBefore) {
    OrderModel withDraft = rowOrder({{"NId", 3}, {"unit", "份"}});
    // isSave on the model alone decides whether the draft mark shows.
    withDraft.isSave = true;
    row->setModel(withDraft);
    EXPECT_TRUE(ui::isShown(row->saveMark()));
    EXPECT_TRUE(ui::isShown(row->timelabel()));

    // A case whose node code has no state shows none, not the state of the case before.
    for (const QJsonObject& entry : {QJsonObject{{"NId", -1}}, QJsonObject{{"NId", 1}}}) {
        // Refilled with the draft each round, so both node codes start from a row that has
        // everything shown.
        row->setModel(withDraft);
        row->setModel(OrderModel::orderModelWithDictionary(entry));
        EXPECT_FALSE(ui::isShown(row->saveMark()));
        EXPECT_TRUE(row->stateLabel()->text().isEmpty());
        EXPECT_FALSE(ui::isShown(row->timelabel()));
        EXPECT_FALSE(ui::isShown(row->countdownLabel()));
        EXPECT_FALSE(ui::isShown(row->stateImage()));
    }
    // Without a node code the case reads as completed.
    row->setModel(OrderModel::orderModelWithDictionary({{"comm", 300}}));
    EXPECT_EQ(row->stateLabel()->text(), "已完成");
    EXPECT_EQ(row->priceLabel()->text(), "+3.00元");
}

// At each width the 70-wide state label ends 14 from the right edge and the title starts at 14 and
// is width-100 wide. At 320 the title is 220 wide and the 61-wide state image starts at
// 320-14+1-61 = 246.
TEST_F(MissionOrderTest, LaysOutOnTheRowsOfEachScreenWidth) {
    for (int width : {320, 375, 414}) {
        SCOPED_TRACE(width);
        // Set before the row is built, so layout that reads the screen matches the row's width.
        Screen::setSize(QSize(width, 667));
        MissionOrder wide(QRect(0, 0, width, 112));
        wide.setModel(rowOrder({{"NId", 2},
                                {"deadLine", deadlineIn(7200)},
                                {"busiName", QString(40, QChar(0x6D4B))}}));
        EXPECT_EQ(wide.gapView()->geometry(), QRect(0, 0, width, 8));
        EXPECT_EQ(wide.stateLabel()->geometry().top(), 23);
        EXPECT_EQ(wide.stateLabel()->width(), 70);
        EXPECT_EQ(wide.stateLabel()->geometry().right() + 1, width - 14);
        EXPECT_EQ(wide.titleLabel()->width(), width - 100);
        EXPECT_EQ(wide.titleLabel()->x(), 14);
        EXPECT_EQ(wide.teamImage()->geometry(), QRect(14, 78, 20, 20));
        EXPECT_EQ(wide.stateImage()->geometry(), QRect(width - 14 + 1 - 61, 78, 61, 20));
        // The countdown sits above the logo line, its bottom at 64 and its right edge in line with
        // the state label.
        EXPECT_EQ(wide.countdownLabel()->geometry().bottom() + 1, 64);
        EXPECT_EQ(wide.countdownLabel()->geometry().right() + 1, width - 14);
        EXPECT_EQ(wide.teamLabel()->x(), 14 + 20 + 5);
    }
}
