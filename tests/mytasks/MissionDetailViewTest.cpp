/*
 * Tests the detail header on its own. Each header is built from a base order plus per-case
 * overrides, inside a shown 375×667 host with the clock fixed. The cases check state text and
 * colour, the time shown, the estimate or reason, the price and state image, the cancel button,
 * the grey bars and the layout numbers.
 */
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

#include "mytasks/MissionDetailView.h"
#include "mytasks/ViewStyle.h"
#include "platform/Clock.h"
#include "support/AppTest.h"

namespace {
// A fixed "now" keeps the deadline cases stable: one deadline is an hour before it, another a week
// after.
const QDateTime kDetailNow(QDate(2026, 12, 13), QTime(12, 0, 0));

// `extra` is inserted last, so its keys replace the base ones, e.g. a later subTime.
OrderModel detailOrder(const QJsonObject& extra) {
    QJsonObject entry{{"busiName", "门店海报张贴"},
                      {"comm", 1250},
                      {"compName", "星火团队"},
                      {"caseNbr", "NO.778"},
                      {"inside", 1},
                      {"isStop", 0},
                      {"subTime", "2016/10/20 09:30:00"},
                      {"completeTime", "2016/10/25 18:00:00"},
                      {"disposeInfo", "照片模糊"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) entry.insert(it.key(), it.value());
    return OrderModel::orderModelWithDictionary(entry);
}

// Rich text labels are compared as plain text by parsing their HTML, so markup and styling do not
// matter to the checks.
QString plain(const QLabel* label) {
    if (label->textFormat() != Qt::RichText) return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}
}  // namespace

class MissionDetailViewTest : public AppTest {
protected:
    // The host is shown so that isShown reflects real visibility.
    void SetUp() override {
        AppTest::SetUp();
        Clock::setNowForTesting(kDetailNow);
        host = std::make_unique<QWidget>();
        host->resize(375, 667);
        host->show();
    }
    // The header gets width 375 and height 0, and sizes its own height from the model. Each test
    // deletes the header it filled.
    MissionDetailView* fill(const QJsonObject& extra) {
        auto* header = new MissionDetailView(host.get());
        header->resize(375, 0);
        header->setModel(detailOrder(extra));
        header->show();
        return header;
    }
    std::unique_ptr<QWidget> host;
};

// NId picks the state. The time shown is the complete time for -3 and 0 and the submit time
// otherwise. The estimate label also serves as the reason's caption for -3, -2 and 5. The estimate
// itself falls 15 days after submission, also across a month end, a year end and February. Only
// the in-review states show the cancel button.
TEST_F(MissionDetailViewTest, ShowsEachReviewStateWithItsReasonOrEstimate) {
    struct Case {
        const char* name;
        QJsonObject entry;
        QString state;
        QString color;
        QString timeName;
        QString time;
        QString estimate;  // empty: hidden or empty
        QString reason;
        bool cancel;
        bool firstBar;
    } cases[] = {
        {"failed",
         {{"NId", -3}},
         "审核失败",
         "#ff0000",
         "处理时间",
         "2016/10/25 18:00:00",
         "失败原因:",
         "照片模糊",
         false,
         true},
        {"stopped",
         {{"NId", -2}},
         "活动终止",
         "#ff0000",
         "提交时间",
         "2016/10/20 09:30:00",
         "不通过原因:",
         "照片模糊",
         false,
         true},
        {"done",
         {{"NId", 0}},
         "已完成",
         "#ff7403",
         "处理时间",
         "2016/10/25 18:00:00",
         "",
         "",
         false,
         false},
        {"in review",
         {{"NId", 3}},
         "审核中",
         "#ff7403",
         "提交时间",
         "2016/10/20 09:30:00",
         "预计2016年11月4日之前完成审核",
         "",
         true,
         true},
        {"in review 4",
         {{"NId", 4}, {"subTime", "2016/12/25 08:00:00"}},
         "审核中",
         "#ff7403",
         "提交时间",
         "2016/12/25 08:00:00",
         "预计2017年1月9日之前完成审核",
         "",
         true,
         true},
        {"in review feb",
         {{"NId", 4}, {"subTime", "2017/02/13 08:00:00"}},
         "审核中",
         "#ff7403",
         "提交时间",
         "2017/02/13 08:00:00",
         "预计2017年2月28日之前完成审核",
         "",
         true,
         true},
        {"needs changes",
         {{"NId", 5}},
         "需修改",
         "#ffa000",
         "提交时间",
         "2016/10/20 09:30:00",
         "不通过原因:",
         "照片模糊",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionDetailView* header = fill(c.entry);
        EXPECT_EQ(header->stateLabel()->text(), c.state);
        EXPECT_EQ(viewStyle::textColor(header->stateLabel()).name(), c.color);
        EXPECT_EQ(header->timeNameLabel()->text(), c.timeName);
        EXPECT_EQ(header->timelabel()->text(), c.time);
        EXPECT_EQ(header->numberLabel()->text(), "NO.778");
        EXPECT_EQ(ui::isShown(header->estimateLabel()) ? header->estimateLabel()->text() : "",
                  c.estimate);
        EXPECT_EQ(header->reasonLabel()->text(), c.reason);
        EXPECT_EQ(ui::isShown(header->cancelBtn()), c.cancel);
        EXPECT_EQ(ui::isShown(header->gapViewOne()), c.firstBar);
        EXPECT_FALSE(ui::isShown(header->countdownLabel()) &&
                     !header->countdownLabel()->text().isEmpty());
        // The cancel button is 62×26, 14 from the right edge (x = 375 - 14 - 62 = 299) and 20
        // below the second bar.
        if (c.cancel) {
            EXPECT_EQ(
                header->cancelBtn()->geometry(),
                QRect(375 - 14 - 62, header->gapViewTwo()->geometry().bottom() + 1 + 20, 62, 26));
            EXPECT_EQ(header->gapViewTwo()->y(),
                      header->estimateLabel()->geometry().bottom() + 1 + 14);
        }
        if (!c.reason.isEmpty()) {
            // The reason's caption is 100 wide for "stopped" and 80 otherwise. The reason starts 5
            // past it, e.g. at 14 + 80 + 5 = 99.
            EXPECT_EQ(header->estimateLabel()->width(), QString(c.name) == "stopped" ? 100 : 80);
            EXPECT_EQ(header->reasonLabel()->x(), 14 + header->estimateLabel()->width() + 5);
            EXPECT_EQ(header->gapViewTwo()->y(),
                      header->reasonLabel()->geometry().bottom() + 1 + 14);
        }
        // The header ends 5 below its line.
        EXPECT_EQ(header->height(), header->lineView()->geometry().bottom() + 1 + 5);
        delete header;
    }
}

// comm 1250 shows as 12.50, with "/张" when a unit is given and as "+12.50元" once done. With NId 5,
// a stop or being outside shows "task-cant" at 71×20; otherwise "task-cansubmit" shows at 61×20,
// even with a deadline an hour past.
TEST_F(MissionDetailViewTest, PriceAndImageByStateUnitDeadlineAndRange) {
    struct Case {
        QJsonObject entry;
        QString price;
        QString image;  // empty: hidden
        QSize size;
    } cases[] = {
        {{{"NId", 3}}, "¥12.50", "", {}},
        {{{"NId", 3}, {"unit", "张"}}, "¥12.50/张", "", {}},
        {{{"NId", 0}, {"unit", "张"}}, "+12.50元", "", {}},
        {{{"NId", 5}, {"deadLine", "2026/12/13 11:00:00"}}, "¥12.50", "task-cansubmit", {61, 20}},
        {{{"NId", 5}, {"isStop", 1}, {"deadLine", "2026/12/20 11:00:00"}},
         "¥12.50",
         "task-cant",
         {71, 20}},
        {{{"NId", 5}, {"inside", 0}}, "¥12.50", "task-cant", {71, 20}},
        {{{"NId", 5}}, "¥12.50", "task-cansubmit", {61, 20}},
    };
    for (const Case& c : cases) {
        MissionDetailView* header = fill(c.entry);
        EXPECT_EQ(plain(header->priceLabel()), c.price);
        EXPECT_EQ(ui::isShown(header->stateImage()), !c.image.isEmpty()) << c.price.toStdString();
        if (!c.image.isEmpty()) {
            EXPECT_EQ(header->stateImage()->size(), c.size);
        }
        delete header;
    }
}

// NId -1 and 1 show no state, image, cancel button or reason, while the title still shows.
TEST_F(MissionDetailViewTest, AStateWithoutRulesShowsNoStateAndNoReason) {
    for (const QJsonObject& entry : {QJsonObject{{"NId", -1}}, QJsonObject{{"NId", 1}}}) {
        MissionDetailView* header = fill(entry);
        EXPECT_TRUE(header->stateLabel()->text().isEmpty());
        EXPECT_FALSE(ui::isShown(header->stateImage()));
        EXPECT_FALSE(ui::isShown(header->cancelBtn()));
        EXPECT_TRUE(header->reasonLabel()->text().isEmpty());
        EXPECT_EQ(header->titleLabel()->text(), "门店海报张贴");
        delete header;
    }
}

TEST_F(MissionDetailViewTest, TheBarsAreGreyOnTheWhiteHeader) {
    MissionDetailView* header = fill({{"NId", 3}});
    // The header is filled white, so each bar's centre pixel in the grab gives its own colour.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    const QImage shot = header->grab().toImage();
    for (QWidget* bar : {header->gapViewOne(), header->gapViewTwo(), header->gapViewThree()})
        EXPECT_EQ(QColor(shot.pixel(bar->geometry().center())).name(), "#f0f0f0");
    EXPECT_EQ(QColor(shot.pixel(header->lineView()->geometry().center())).name(), "#e8e8e8");
}
