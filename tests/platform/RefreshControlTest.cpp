/*
 * Drives pull-to-refresh on a 375x667 TableView of 44-point rows from CountSource, using drags on
 * the viewport and a wheel event. Each test checks the RefreshHeader or RefreshFooter state, its
 * title, its geometry and the content offset. The fixture counts calls to the header action in
 * `refreshes` and to the footer action in `loads`, so a test can tell whether a gesture started an
 * action and how many times.
 */
#include <QLabel>
#include <QPointer>
#include <QWheelEvent>

#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
// The row count can be changed between reloads; a cell with identifier "c" is reused when one is
// queued and made new only otherwise.
class CountSource : public TableViewDataSource {
public:
    int rows = 30;
    int numberOfRowsInSection(TableView*, int) override { return rows; }
    TableCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override {
        TableCell* cell = table->dequeueReusableCellWithIdentifier("c");
        return cell ? cell : new TableCell(TableCell::StyleDefault, "c");
    }
};

class RefreshControlTest : public AppTest {
protected:
    // The base SetUp runs first, before makeWindow; the data source is set before reloadData so
    // the first load already sees 30 rows.
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        table = new TableView(TableView::StylePlain, window);
        table->setGeometry(0, 0, 375, 667);
        table->show();
        table->setDataSource(&source);
        table->reloadData();
    }
    // Downward drags start near the top of the viewport and upward drags near its bottom, so each
    // drag has room for its full distance.
    void pullDown(int distance) {
        ui::drag(table->viewport(), QPoint(150, 100), QPoint(150, 100 + distance));
    }
    void pullUp(int distance) {
        ui::drag(table->viewport(), QPoint(150, 600), QPoint(150, 600 - distance));
    }
    RefreshFooter* attachFooter() {
        // The footer's titles for Idle and Refreshing are set before it is attached, so the tests
        // can check them in the label.
        auto* footer = new RefreshFooter([this] { ++loads; });
        footer->setTitle("上拉加载更多", RefreshControl::Idle);
        footer->setTitle("正在加载...", RefreshControl::Refreshing);
        table->setRefreshFooter(footer);
        return footer;
    }

    Window* window = nullptr;
    TableView* table = nullptr;
    CountSource source;
    int refreshes = 0;
    int loads = 0;
};

TEST_F(RefreshControlTest, PullingDownPastTheHeaderBeginsRefreshingUntilItEnds) {
    auto* header = new RefreshHeader([this] { ++refreshes; });
    table->setRefreshHeader(header);

    // Past the top the content follows the finger at half speed: 60 points pull 30.
    pullDown(60);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(header->state(), RefreshControl::Idle);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);

    // This drag goes past the header's height, so the action runs once and the header stays open
    // at -kHeight.
    pullDown(160);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), -RefreshHeader::kHeight);
    // The header is placed at the top of the viewport while the content is pushed down by its
    // height.
    EXPECT_EQ(header->geometry(), QRect(0, 0, 375, RefreshHeader::kHeight));

    // A second pull while refreshing starts nothing new.
    pullDown(160);
    EXPECT_EQ(refreshes, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshControl::Idle);
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
}

TEST_F(RefreshControlTest, AHeaderEndedInsideItsOwnActionClosesAtOnce) {
    RefreshHeader* header = nullptr;
    header = new RefreshHeader([&] {
        ++refreshes;
        header->endRefreshing();
    });
    table->setRefreshHeader(header);
    // The action ends refreshing before beginRefreshing returns, so the header is closed again at
    // once and the offset is back at 0.
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
}

TEST_F(RefreshControlTest, ANewHeaderReplacesAndDeletesTheOldOne) {
    QPointer<RefreshHeader> first = new RefreshHeader([this] { ++refreshes; });
    table->setRefreshHeader(first);
    // The action attaches a new header, as the lists do after each answer.
    first->setRefreshingBlock([this] {
        ++refreshes;
        table->setRefreshHeader(new RefreshHeader([this] { refreshes += 10; }));
    });
    pullDown(200);
    EXPECT_EQ(refreshes, 1);
    // The old header goes away only later, not while its own action is still running, so the test
    // waits for the pointer to clear.
    ui::waitUntil([&] { return first.isNull(); });
    EXPECT_TRUE(first.isNull());
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
    pullDown(200);
    // The second pull runs the new header's action, which adds 10, giving 11.
    EXPECT_EQ(refreshes, 11);
}

TEST_F(RefreshControlTest, PullingUpAtTheEndLoadsMoreWithTheCallersTitles) {
    RefreshFooter* footer = attachFooter();
    EXPECT_EQ(footer->stateLabel()->text(), "上拉加载更多");
    // 30 rows of 44 and the footer's 44 below them.
    EXPECT_DOUBLE_EQ(table->maximumContentOffset().y(), 30 * 44 + 44 - 667);

    pullUp(300);  // not yet at the end
    EXPECT_EQ(loads, 0);
    pullUp(500);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isRefreshing());
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载...");
    // The footer sits directly under the last row: its top in the viewport is 1320 minus the
    // current offset.
    EXPECT_EQ(footer->geometry().top(), 30 * 44 - int(table->contentOffset().y()));
    pullUp(200);
    EXPECT_EQ(loads, 1);

    footer->endRefreshing();
    EXPECT_EQ(footer->stateLabel()->text(), "上拉加载更多");
    // With 45 rows the maximum offset grows to 1980 + 44 - 667 = 1357, so later pulls must go
    // further before the footer loads.
    source.rows = 45;
    table->reloadData();
    pullUp(400);
    EXPECT_EQ(loads, 1);  // the new rows are still ahead
    pullUp(600);
    EXPECT_EQ(loads, 2);
}

TEST_F(RefreshControlTest, NoMoreDataStopsLoadingUntilReset) {
    RefreshFooter* footer = attachFooter();
    // After this the footer ignores pulls, even long ones, until resetNoMoreData is called.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    pullUp(1500);
    EXPECT_EQ(loads, 0);
    footer->resetNoMoreData();
    pullUp(200);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshControlTest, TheWheelAtTheEndLoadsMoreToo) {
    attachFooter();
    table->setContentOffset(table->maximumContentOffset());
    // A wheel delta of -120, one notch down, at the maximum offset starts a load just as a drag
    // does.
    QWheelEvent wheel(QPointF(100, 300), table->viewport()->mapToGlobal(QPointF(100, 300)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(table->viewport(), &wheel);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshControlTest, RemovingTheFooterShortensTheScroll) {
    attachFooter();
    table->setContentOffset(table->maximumContentOffset());
    table->setRefreshFooter(nullptr);
    // Without the footer the maximum becomes 1320 - 667 = 653, and the offset that was 697 is
    // brought down to it.
    EXPECT_DOUBLE_EQ(table->maximumContentOffset().y(), 30 * 44 - 667);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 30 * 44 - 667);
    source.rows = 0;
    table->reloadData();
    // With no rows there is nothing to scroll, so the offset goes back to 0.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
}
}  // namespace
