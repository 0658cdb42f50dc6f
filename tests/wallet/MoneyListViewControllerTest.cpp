/*
 * Tests the three detail lists built on MoneyListViewController: bill, frozen balance and awaiting
 * audit. SetUp fixes the clock and answers all three list paths from `pages`, keyed by the
 * request's "index". Any page not set gets an empty success, so a test fills `pages` before it
 * opens a screen. open pushes a list and keeps it in `screen`, which pullUp, cell and footerTitle
 * read. The tests check request bodies, paging and footer titles, cells kept across a late page,
 * refusal toasts, the empty state, value formatting and the bill's three-month window.
 */
#include <QJsonArray>
#include <QMap>

#include "platform/Clock.h"
#include "platform/RefreshFooter.h"
#include "shell/CustomNaviBar.h"
#include "support/Toasts.h"
#include "wallet/AuditingViewController.h"
#include "wallet/BalanceViewController.h"
#include "wallet/BillViewController.h"
#include "wallet/MoneyCell.h"
#include "wallet/WalletFixture.h"

using backend::Request;
using backend::Response;

namespace {
// Entry i carries i in caseNbr, busiName and money. Money is in hundredths of a yuan, so entry
// 12345 shows "123.45元". Entries built from 0 put row n's own number in its business label, which
// the cell-keeping test relies on.
QJsonArray entries(int first, int count) {
    QJsonArray list;
    for (int i = first; i < first + count; ++i)
        list.append(QJsonObject{{"happenTime", "2026-12-01 10:20:30"},
                                {"subTime", "2026-11-30 08:00:01"},
                                {"type", "任务佣金"},
                                {"caseNbr", QString("GD%1").arg(i)},
                                {"busiName", QString("业务%1").arg(i)},
                                {"money", i}});
    return list;
}
}  // namespace

class MoneyListViewControllerTest : public WalletFixture {
protected:
    // The clock is fixed so the bill's window can be predicted. The first test expects endTime to
    // be exactly this instant and startTime three months earlier at midnight.
    void SetUp() override {
        WalletFixture::SetUp();
        Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(15, 15, 7)));
        for (const char* path :
             {"User/getMyCommList", "User/getFrozenMoneyList", "User/getAuditMoneyList"})
            backend->onApi(path, [this](const Request& r) {
                // The page asked for is the body's "index", which the paging test shows counting
                // pages, not rows.
                const int index = int(r.json.value("index").toInteger());
                // A missing page answers success with an empty array. With nothing set, the bill
                // opens to its empty state.
                return pages.value(index, Response::envelope(0, "", QJsonArray()));
            });
    }

    // Keeps the pushed list in `screen` for the other helpers.
    MoneyListViewController* open(MoneyListViewController* list) {
        screen = push(list);
        return list;
    }
    // Drags the list up, as often as it takes, until it is pulled past its end.
    void pullUp(const QString& path) {
        TableView* table = screen->moneyTableView();
        const int before = backend->apiCount(path);
        // Makes at most six drags and stops as soon as the footer refreshes.
        for (int i = 0; i < 6 && !table->refreshFooter()->isRefreshing(); ++i)
            ui::drag(table->viewport(), QPoint(180, table->height() - 10), QPoint(180, 10), 12);
        // A quick answer can end the refresh before this check, so a rise in the call count is
        // accepted too.
        ASSERT_TRUE(table->refreshFooter()->isRefreshing() || backend->apiCount(path) > before);
    }
    // Null when row `row` of section 0 has no MoneyCell to return.
    MoneyCell* cell(int row) const {
        return qobject_cast<MoneyCell*>(
            screen->moneyTableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
    }
    // The idle title tells the states apart: "上拉加载更多" while more pages may come, "数据全部加载完毕" once a
    // short page has arrived.
    QString footerTitle() const {
        return screen->moneyTableView()->refreshFooter()->title(RefreshControl::Idle);
    }

    // Answers by page index, read by the handlers installed in SetUp.
    QHash<int, Response> pages;
    QPointer<MoneyListViewController> screen;
};

TEST_F(MoneyListViewControllerTest, EachListAsksItsPathWithItsKeysAndShowsItsColumns) {
    // Per list: how to make it, its path, its title, the keys only it sends, and the texts of row
    // 0 (date, source, business, money).
    struct Case {
        MoneyListViewController* (*make)();
        QString path;
        QString title;
        QJsonObject extra;
        QStringList row0;
    };
    // Only the bill sends a time window. The audit list shows subTime and caseNbr where the others
    // show happenTime and type.
    const Case cases[] = {
        {[]() -> MoneyListViewController* { return new BillViewController(); },
         "User/getMyCommList",
         "赚佣详单",
         {{"startTime", "2026-09-13 00:00:00"}, {"endTime", "2026-12-13 15:15:07"}},
         {"2026-12-01\n10:20:30", "任务佣金", "业务12345", "123.45元"}},
        {[]() -> MoneyListViewController* { return new BalanceViewController(); },
         "User/getFrozenMoneyList",
         "冻结余额详单",
         {},
         {"2026-12-01\n10:20:30", "任务佣金", "业务12345", "123.45元"}},
        {[]() -> MoneyListViewController* { return new AuditingViewController(); },
         "User/getAuditMoneyList",
         "待审核详单",
         {},
         {"2026-11-30\n08:00:01", "GD12345", "业务12345", "123.45元"}},
    };
    // A single entry numbered 12345 serves page 0 of all three paths.
    pages[0] = Response::envelope(0, "", entries(12345, 1));
    for (const Case& c : cases) {
        // Clearing the log makes waitForCalls and lastApiBody see only this case's request.
        backend->clearLog();
        open(c.make());
        ASSERT_TRUE(waitForCalls(c.path, 1));
        // Every list adds the user id, a page size of 20 and index 0 to its own keys.
        QJsonObject expected = c.extra;
        expected.insert("userId", 42);
        expected.insert("count", 20);
        expected.insert("index", 0);
        EXPECT_EQ(backend->lastApiBody(c.path), expected);
        EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), c.title);
        ASSERT_TRUE(cell(0));
        EXPECT_EQ((QStringList{cell(0)->dateLabel()->text(), cell(0)->sourceLabel()->text(),
                               cell(0)->businessLabe()->text(), cell(0)->moneyLabel()->text()}),
                  c.row0);
        EXPECT_EQ(screen->moneyTableView()
                      ->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))
                      .height(),
                  50);
        // Popping returns to the root, so the next case opens on a clean stack.
        navigation->popViewController(false);
    }
}

TEST_F(MoneyListViewControllerTest, PagesFollowTheIndexAndTheFooterTellsWhenAllIsLoaded) {
    // A reply that closes the connection without an answer.
    Response dropped;
    dropped.dropConnection = true;
    struct Step {
        Response answer;
        qint64 indexSent;
        int rows;
        QString footer;
        QStringList toasts;
    };
    // Trace: page 0 brings 20 rows. A string "0" code with null data adds nothing, and the next
    // request repeats index 1, as it does after the dropped connection. 19 more rows then make 39
    // and end the paging. An envelope without data still moves on to index 2. A refusal keeps
    // index 3, which then brings 20 rows, and the footer offers more again.
    const Step steps[] = {
        {Response::envelope(0, "", entries(0, 20)), 0, 20, "上拉加载更多", {}},
        {Response::envelope("0", "", QJsonValue()), 1, 20, "上拉加载更多", {}},
        {dropped, 1, 20, "上拉加载更多", {"连接错误，请检查您的网络连接设置！"}},
        {Response::envelope(0, "", entries(20, 19)), 1, 39, "数据全部加载完毕", {}},
        {Response::json({{"retCode", 0}, {"retMsg", ""}}), 2, 39, "数据全部加载完毕", {}},
        {Response::envelope(9, "服务忙"), 3, 39, "数据全部加载完毕", {"服务忙"}},
        {Response::envelope(0, "", entries(39, 20)), 3, 59, "上拉加载更多", {}},
    };
    // Counts every request made so far, so each step waits for one more than the last.
    int sent = 0;
    for (const Step& step : steps) {
        backend->reply("User/getFrozenMoneyList", step.answer);
        // The opening asks for the first page; each further one takes a pull.
        if (sent == 0) {
            // The title before the first answer must already offer more.
            open(new BalanceViewController());
            EXPECT_EQ(footerTitle(), "上拉加载更多");
        } else {
            pullUp("User/getFrozenMoneyList");
        }
        ASSERT_TRUE(waitForCalls("User/getFrozenMoneyList", ++sent));
        ui::processEvents();
        const Request request = backend->apiRequests("User/getFrozenMoneyList").last();
        EXPECT_EQ(request.json.value("index").toInteger(), step.indexSent) << sent;
        EXPECT_EQ(screen->dataSource().size(), step.rows) << sent;
        EXPECT_EQ(footerTitle(), step.footer) << sent;
        EXPECT_EQ(ui::toasts(), step.toasts) << sent;
        // Whatever the answer, the footer must stop refreshing, or the next pull could not start a
        // request.
        EXPECT_FALSE(screen->moneyTableView()->refreshFooter()->isRefreshing());
        // Forgetting the toasts means each step is compared only with its own.
        ui::forgetToasts();
    }
}

TEST_F(MoneyListViewControllerTest, ANextPageKeepsTheShownRowsCellsAndAddsItsRowsBelow) {
    pages[0] = Response::envelope(0, "", entries(0, 20));
    // The next page comes late enough to see the rows shown while it is on its way.
    Response late = Response::envelope(0, "", entries(20, 20));
    // One second is enough to inspect the table while page 1 is still on its way.
    late.delayMs = 1000;
    pages[1] = late;
    open(new BalanceViewController());
    ASSERT_TRUE(ui::waitUntil([&] { return screen->dataSource().size() == 20; }));
    ui::processEvents();
    TableView* table = screen->moneyTableView();
    pullUp("User/getFrozenMoneyList");
    // The pull has started the request, but the rows must not change before the answer.
    ASSERT_EQ(screen->dataSource().size(), 20) << "the page is still on its way";
    // Only rows that currently have a MoneyCell are recorded, which is why at least one is
    // required.
    QMap<int, MoneyCell*> shown;
    for (int row = 0; row < 20; ++row)
        if (MoneyCell* c = cell(row)) shown.insert(row, c);
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_TRUE(ui::waitUntil([&] { return screen->dataSource().size() == 40; }));
    ui::processEvents();
    // The rows shown keep the very cells they had, each still showing its own entry.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        // After the page arrives, each recorded row must have the same cell object, still showing
        // the business of its own entry, so the new rows must not rebuild those above them.
        EXPECT_EQ(cell(it.key()), it.value()) << it.key();
        if (cell(it.key())) {
            EXPECT_EQ(cell(it.key())->businessLabe()->text(), QString("业务%1").arg(it.key()));
        }
    }
    EXPECT_EQ(table->numberOfRowsInSection(0), 40);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(39, 0)).height(), 50);
}

TEST_F(MoneyListViewControllerTest, TheBillShowsItsOwnRefusalAndOthersTheServersText) {
    // Both lists are refused with the same code and text.
    backend->replyEnvelope("User/getMyCommList", 3, "超出范围");
    backend->replyEnvelope("User/getAuditMoneyList", 3, "超出范围");
    open(new BillViewController());
    // The bill replaces the server's text with its own fixed message, while the audit list shows
    // the server's text.
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts() == QStringList{"只显示近3个月的工单"}; }));
    ui::forgetToasts();
    open(new AuditingViewController());
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts() == QStringList{"超出范围"}; }));
}

TEST_F(MoneyListViewControllerTest, AnEmptyListShowsOneRowWithItsNotice) {
    // No page is set, so the first request returns an empty array.
    open(new BillViewController());
    ASSERT_TRUE(waitForCalls("User/getMyCommList", 1));
    TableView* table = screen->moneyTableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    // A single notice row fills the height 667 - 60 = 607.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)).height(), 667 - 60);
    auto* label = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0))
                      ->findChild<QLabel*>("EmptyBillLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "当前没有账单!");
    // The notice sits at y = 667 / 3 = 222, is 375 wide and 20 high.
    EXPECT_EQ(label->geometry(), QRect(0, 667 / 3, 375, 20));
    // Dragging down at the top does not move the list.
    ui::drag(table->viewport(), QPoint(180, 100), QPoint(180, 300), 8);
    EXPECT_EQ(table->contentOffset(), QPointF(0, 0));
}

TEST_F(MoneyListViewControllerTest, AmountsAndTimesShowAsTheRecordsSay) {
    struct Case {
        QJsonValue money;
        QJsonValue time;
        QString amount;
        QString date;
    };
    // Money may be a number or a numeric string, in hundredths. Null or non-numeric gives 0.00.
    // 16777217 is 2^24 + 1, which a float cannot hold exactly, and must show every cent as
    // 167772.17. 10^12 gives 10000000000.00 and -250 gives -2.50. The date splits at its first
    // space onto two lines, anything after the second part is dropped, and a number shows as its
    // digits.
    const Case cases[] = {
        {12345, "2026-01-02 03:04:05", "123.45元", "2026-01-02\n03:04:05"},
        {5, "2026-01-02 03:04:05 +8", "0.05元", "2026-01-02\n03:04:05"},
        {"0", "2026-01-02", "0.00元", "2026-01-02"},
        {QJsonValue(), QJsonValue(), "0.00元", ""},
        {"abc", 20260102, "0.00元", "20260102"},
        {"16777217", "a b", "167772.17元", "a\nb"},
        {qint64(1000000000000), "", "10000000000.00元", ""},
        {-250, " ", "-2.50元", "\n"},
    };
    QJsonArray list;
    for (const Case& c : cases)
        list.append(QJsonObject{{"money", c.money}, {"happenTime", c.time}, {"busiName", 7}});
    pages[0] = Response::envelope(0, "", list);
    open(new BalanceViewController());
    ASSERT_TRUE(waitForCalls("User/getFrozenMoneyList", 1));
    ASSERT_EQ(screen->dataSource().size(), std::size(cases));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Scrolls each row to the top so that its cell exists when it is read.
        screen->moneyTableView()->scrollToRowAtIndexPath(IndexPath::indexPathForRow(i, 0),
                                                         TableView::ScrollPositionTop, false);
        ui::processEvents();
        ASSERT_TRUE(cell(i)) << i;
        EXPECT_EQ(cell(i)->moneyLabel()->text(), cases[i].amount) << i;
        EXPECT_EQ(cell(i)->dateLabel()->text(), cases[i].date) << i;
        EXPECT_EQ(cell(i)->businessLabe()->text(), "7");
    }
}

TEST(BillWindowTest, ReachesThreeMonthsBackToTheSameDayOrTheMonthsLast) {
    // The start is three months earlier at midnight, on the same day when that month has it and
    // otherwise on its last day. Cases cover a leap and a plain February, a year that is leap by
    // the 400 rule and one that is not by the 100 rule, a year boundary, a 30th that stays a 30th,
    // and the last second of a year.
    const QPair<QDateTime, QString> cases[] = {
        {QDateTime(QDate(2024, 5, 31), QTime(9, 0)), "2024-02-29 00:00:00"},
        {QDateTime(QDate(2025, 5, 31), QTime(9, 0)), "2025-02-28 00:00:00"},
        {QDateTime(QDate(2026, 1, 15), QTime(9, 0)), "2025-10-15 00:00:00"},
        {QDateTime(QDate(2026, 3, 31), QTime(9, 0)), "2025-12-31 00:00:00"},
        {QDateTime(QDate(2026, 6, 30), QTime(9, 0)), "2026-03-30 00:00:00"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "2026-09-30 00:00:00"},
        {QDateTime(QDate(2100, 5, 29), QTime(0, 0)), "2100-02-28 00:00:00"},
        {QDateTime(QDate(2000, 5, 30), QTime(0, 0)), "2000-02-29 00:00:00"},
    };
    for (const auto& [now, start] : cases)
        EXPECT_EQ(BillViewController::estimatedDate(now).first, start)
            << now.toString().toStdString();
    // The second value is the given instant formatted to the second.
    EXPECT_EQ(
        BillViewController::estimatedDate(QDateTime(QDate(2026, 7, 1), QTime(15, 15, 0))).second,
        "2026-07-01 15:15:00");
}
