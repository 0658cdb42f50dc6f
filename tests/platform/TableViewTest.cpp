/*
 * Drives TableView through RowsSource, a model of text rows in sections, and checks row layout,
 * cell reuse, partial updates, selection, swipe to delete, index titles, scrolling, table header
 * and footer sizing, loading on first show and a data source that misbehaves. The fixture puts a
 * 375x667 plain table on a fresh window. load() hands one RowsSource to the table as both data
 * source and delegate and reloads. Tests change the source's fields first and tell the table
 * afterwards, because the table reads counts and texts back from the source. Rows are 44 points
 * high by default, and most expected numbers below build on that.
 */
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "platform/TableIndexBar.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
// Rows of text in sections; counts every cell it makes.
class RowsSource : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections;
    // When empty, every row takes the table's own rowHeight(). Tests replace it partway through to
    // record which rows the table measures again.
    std::function<qreal(const IndexPath&)> rowHeight;
    qreal headerHeight = 0;
    QStringList indexTitles;
    bool editable = false;
    // Counts only cells built new, not cells taken back from the reuse queue, so it shows how many
    // cells reuse saved.
    int cellsMade = 0;
    QList<IndexPath> selections;
    // Each delete is recorded in the model, its row is removed from sections, and only then is the
    // table told. Deleting in this order keeps the source's count in step with the table's count.
    QList<IndexPath> deletions;

    int numberOfSectionsInTableView(TableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView*, int section) override {
        return int(sections[section].size());
    }
    TableCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        TableCell* cell = table->dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = new TableCell(TableCell::StyleDefault, "row");
            ++cellsMade;
        }
        cell->textLabel()->setText(sections[path.section][path.row]);
        return cell;
    }
    bool canEditRowAtIndexPath(TableView*, const IndexPath& path) override {
        // With editable on, only even rows offer delete. The swipe test relies on row 1 refusing
        // and row 2 accepting.
        return editable && path.row % 2 == 0;
    }
    void commitDeleteForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        deletions.append(path);
        sections[path.section].removeAt(path.row);
        table->deleteRowsAtIndexPaths({path});
    }
    QStringList sectionIndexTitlesForTableView(TableView*) override { return indexTitles; }
    qreal heightForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        return rowHeight ? rowHeight(path) : table->rowHeight();
    }
    qreal heightForHeaderInSection(TableView*, int) override { return headerHeight; }
    QWidget* viewForHeaderInSection(TableView*, int section) override {
        auto* label = new QLabel(QString("Section %1").arg(section));
        label->setObjectName("SectionHeader");
        return label;
    }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& path) override {
        selections.append(path);
    }
};

QStringList rows(int count, const QString& prefix = "Row") {
    QStringList list;
    for (int i = 0; i < count; ++i) list.append(QString("%1 %2").arg(prefix).arg(i));
    return list;
}

QStringList shownTexts(TableView* table) {
    QStringList texts;
    for (TableCell* cell : table->visibleCells())
        if (cell->isVisible()) texts.append(cell->textLabel()->text());
    return texts;
}

// A data source that misbehaves: negative counts, no cells, heights that are no numbers.
class BadSource : public TableViewDataSource, public TableViewDelegate {
public:
    // A negative section count is expected to read as no sections, and section 1's count of -1 as
    // no rows. Heights alternate between -10 and NaN, and every cell comes back null.
    int sections = -3;
    int numberOfSectionsInTableView(TableView*) override { return sections; }
    int numberOfRowsInSection(TableView*, int section) override { return section ? -1 : 5; }
    TableCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return nullptr; }
    qreal heightForRowAtIndexPath(TableView*, const IndexPath& path) override {
        return path.row % 2 ? std::numeric_limits<qreal>::quiet_NaN() : -10;
    }
};

class TableViewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        table = new TableView(TableView::StylePlain, window);
        // A height of 667 with 44-point rows puts 16 rows on screen, partly or wholly, at offset
        // 0.
        table->setGeometry(0, 0, 375, 667);
        table->show();
    }
    void load() {
        // Both are set before reloadData so that the reload reads the counts from source.
        table->setDataSource(&source);
        table->setDelegate(&source);
        table->reloadData();
    }
    // The cell showing `text`, if any.
    TableCell* cellWithText(const QString& text) {
        // Looks only at visibleCells, so a row scrolled off screen, or one never built, gives
        // null.
        for (TableCell* cell : table->visibleCells())
            if (cell->textLabel()->text() == text) return cell;
        return nullptr;
    }

    Window* window = nullptr;
    TableView* table = nullptr;
    // The sources live as long as the tables in the window they are handed to.
    RowsSource source;
    BadSource bad;
};

TEST_F(TableViewTest, TenThousandRowsBuildOnlyTheVisibleCellsAndReuseThem) {
    source.sections = {rows(10000)};
    load();
    // 667 / 44 rounds up to 16 rows on screen.
    EXPECT_EQ(table->visibleCells().size(), 16);
    EXPECT_EQ(source.cellsMade, 16);
    // 10000 rows × 44 points, so heights are summed, not guessed.
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 440000.0);

    // Cells of rows that left the screen are hidden, whether or not rows that came on took
    // them: far jumps, steps of part of a row, and back.
    const auto cellsShown = [this] {
        // Counts every TableCell child that is visible, including ones waiting in the reuse queue.
        // It must match visibleCells, which means a queued cell is hidden even when no incoming
        // row took it.
        qsizetype shown = 0;
        for (TableCell* cell : table->findChildren<TableCell*>()) shown += cell->isVisible();
        return shown;
    };
    // A hundred steps of 2000 reach 200000, a hundred of 30 reach 203000, and a hundred of -50
    // come back to 198000. This mixes long jumps, steps of part of a row, and reverse scrolling.
    const qreal steps[] = {2000, 30, -50};
    qreal y = 0;
    for (const qreal step : steps)
        for (int i = 0; i < 100; ++i) {
            y += step;
            table->setContentOffset(QPointF(0, y));
            ASSERT_EQ(cellsShown(), table->visibleCells().size()) << y;
        }
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    EXPECT_EQ(cellsShown(), table->visibleCells().size());
    // An offset that is not a multiple of 44 can show 17 rows: at offset 40, rows 0 to 16 cover 40
    // to 707. So 17 cells must be enough for any offset.
    EXPECT_LE(source.cellsMade, 17);
    EXPECT_EQ(shownTexts(table).last(), "Row 9999");
    // Every TableCell child is one that the source made, so the table never builds cells of its
    // own or duplicates them.
    EXPECT_EQ(table->findChildren<TableCell*>().size(), source.cellsMade);

    // Dragging scrolls by the distance of the finger.
    table->setContentOffset(QPointF(0, 44 * 100));
    // Offset 4400 is row 100. A drag 440 points up moves 10 rows to 4840, which is 44 × 110, so
    // Row 110 is first. A drag selects nothing.
    ui::drag(table->viewport(), QPoint(100, 500), QPoint(100, 500 - 440));
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 44 * 110);
    EXPECT_EQ(shownTexts(table).first(), "Row 110");
    EXPECT_TRUE(source.selections.isEmpty());
}

TEST_F(TableViewTest, VariableHeightsPlaceRowsAndPinTheSectionHeader) {
    source.sections = {rows(30, "A"), rows(30, "B")};
    source.rowHeight = [](const IndexPath& path) { return path.row % 2 ? 80.0 : 40.0; };
    source.headerHeight = 30;
    load();

    // The header of section 0 takes 0 to 30, so row 0 starts at 30. Row 3 starts after rows of 40,
    // 80 and 40, at 190, and is 80 high, being odd.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), QRectF(0, 30, 375, 40));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), QRectF(0, 30 + 40 + 80 + 40, 375, 80));
    // Section 0 is its 30-point header plus 15 pairs of 40 + 80, which is 1830. Section 1's header
    // of 30 then puts its row 0 at 1860.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).top(), 30 + 15 * 120 + 30);
    EXPECT_EQ(cellWithText("A 1")->geometry(), QRect(0, 70, 375, 80));

    // y = 149 lies in row 1, which spans 70 to 150, one point above its bottom edge.
    const auto path = table->indexPathForRowAtPoint(QPointF(10, 30 + 40 + 79));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (IndexPath{0, 1}));

    // Scrolled into the first section, its header stays at the top over the rows.
    table->setContentOffset(QPointF(0, 500));
    QWidget* header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 375, 30));
    // Near the end of the section the next header pushes it up.
    const qreal secondTop = table->rectForHeaderInSection(1).top();
    table->setContentOffset(QPointF(0, secondTop - 10));
    // With section 1's header 10 points down the viewport, section 0's 30-point header is pushed
    // up to end where that header begins, at 10 - 30 = -20.
    EXPECT_EQ(table->headerViewForSection(0)->geometry().top(), -20);
    EXPECT_EQ(table->headerViewForSection(1)->geometry().top(), 10);

    // A tap on the pinned header selects nothing.
    ui::tapAt(table->viewport(), QPoint(100, 5));
    EXPECT_TRUE(source.selections.isEmpty());
}

TEST_F(TableViewTest, ReloadingRowsAsksForTheirCellsAndHeightsAgain) {
    source.sections = {rows(5)};
    load();
    source.sections[0][2] = "Changed";
    source.rowHeight = [](const IndexPath& path) { return path.row == 2 ? 100.0 : 44.0; };
    // The text and the height change in the model first, so the reload can pick up both. Row 3
    // then moves to 88 + 100 = 188.
    table->reloadRowsAtIndexPaths({{0, 2}});
    ASSERT_TRUE(cellWithText("Changed"));
    EXPECT_EQ(cellWithText("Changed")->height(), 100);
    EXPECT_EQ(cellWithText("Row 3")->y(), 44 * 2 + 100);
}

TEST_F(TableViewTest, SectionsAddedAtTheEndLeaveTheShownRowsAlone) {
    for (int i = 0; i < 20; ++i) source.sections.append(rows(1, QString("Page0-%1").arg(i)));
    load();
    // Offset 220 starts the view at row 5, and the 20 rows end at 880, so rows 5 to 19 fill the
    // view down to 880 and leave room below.
    table->setContentOffset(QPointF(0, 44 * 5));
    const auto shown = [&] {
        const QList<TableCell*> cells = table->visibleCells();
        return QSet<TableCell*>(cells.begin(), cells.end());
    };
    const QSet<TableCell*> shownBefore = shown();
    QList<IndexPath> measured;
    source.rowHeight = [&](const IndexPath& path) {
        measured.append(path);
        return 44.0;
    };
    for (int i = 0; i < 15; ++i) source.sections.append(rows(1, QString("Page1-%1").arg(i)));
    // Appended after the last section, only the 15 new rows are measured, in order, starting with
    // section 20.
    table->insertSections(20, 15);
    EXPECT_EQ(measured.size(), 15) << "only the new rows are measured";
    EXPECT_EQ(measured.first(), (IndexPath{20, 0}));
    EXPECT_TRUE(shown().contains(shownBefore)) << "the rows on screen stay as they were";
    // The view spans 220 to 887, so the first new row, from 880 to 924, comes into view and adds
    // exactly one cell.
    EXPECT_EQ(shown().size(), shownBefore.size() + 1);
    EXPECT_EQ(shownTexts(table).last(), "Page1-0 0") << "the first new row shows below them";
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 44 * 5);
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 44 * 35);
    EXPECT_EQ(table->rectForRowAtIndexPath({34, 0}), QRectF(0, 44 * 34, 375, 44));
    table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
    EXPECT_EQ(shownTexts(table).last(), "Page1-14 0");

    // Sections added anywhere else reload the table.
    measured.clear();
    // Inserted at index 0, the table falls back to a full reload, which measures all 35 old rows
    // and the new one.
    source.sections.prepend(rows(1, "First"));
    table->insertSections(0, 1);
    EXPECT_EQ(measured.size(), 36);
    EXPECT_EQ(table->numberOfSections(), 36);
}

TEST_F(TableViewTest, RowsUpdatedInPlaceMeasureOnlyWhatChanged) {
    source.sections = {rows(1000)};
    source.rowHeight = [](const IndexPath& path) { return 40.0 + path.row % 3; };
    load();
    const auto bottom = [&] { return table->maximumContentOffset().y(); };
    table->setContentOffset(QPointF(0, bottom()));
    const auto shown = [&] {
        const QList<TableCell*> cells = table->visibleCells();
        return QSet<TableCell*>(cells.begin(), cells.end());
    };
    const QSet<TableCell*> shownBefore = shown();
    const qreal offset = table->contentOffset().y();
    QList<IndexPath> measured;
    QStringList measuredTexts;
    // Heights follow the text now, so that moved rows keep the height of their text.
    source.rowHeight = [&](const IndexPath& path) {
        measured.append(path);
        measuredTexts.append(source.sections[0][path.row]);
        return 60.0;
    };
    // Three rows go from the top, one from the middle; two join at the top and two at the
    // bottom; the row at 500 changes.
    QStringList& list = source.sections[0];
    // Old row 600 is removed before the top three, so the index given in the removals refers to
    // the old list. Insertions and the reload refer to the new list, in which row 500 holds
    // Changed.
    list.removeAt(600);
    list.remove(0, 3);
    list.insert(0, "Top A");
    list.insert(1, "Top B");
    list.append("End A");
    list.append("End B");
    list[500] = "Changed";
    // 1000 - 4 + 4 rows leaves the count unchanged. Only the four inserted rows and the reloaded
    // one are measured, in the order of their new rows.
    table->updateRowsInSection(0, {0, 1, 2, 600}, {0, 1, 998, 999}, {500});
    EXPECT_EQ(measuredTexts, QStringList({"Top A", "Top B", "Changed", "End A", "End B"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 1000);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), offset) << "the content offset stays";
    EXPECT_TRUE(shown().intersects(shownBefore)) << "cells of unchanged rows stay";
    // Every row lies where its height puts it: the kept ones with their old heights.
    qreal y = 0;
    for (int row = 0; row < 1000; ++row) {
        const QString& text = list[row];
        const bool fresh = text.startsWith("Top") || text.startsWith("End") || text == "Changed";
        // Kept rows still read "Row N". mid(4) gives N, and 40 + N % 3 is the height measured for
        // them before the update, which must not be asked for again.
        const int old = text.mid(4).toInt();
        const qreal height = fresh ? 60.0 : 40.0 + old % 3;
        ASSERT_EQ(table->rectForRowAtIndexPath({0, row}), QRectF(0, y, 375, height)) << row;
        y += height;
    }
    EXPECT_DOUBLE_EQ(table->contentSize().height(), y);
    table->setContentOffset(QPointF(0, bottom()));
    EXPECT_EQ(shownTexts(table).last(), "End B");
    for (TableCell* cell : table->visibleCells()) {
        const auto path = table->indexPathForCell(cell);
        ASSERT_TRUE(path);
        EXPECT_EQ(cell->textLabel()->text(), list[path->row]) << "each cell shows its row";
    }

    // Rows that do not add up to the data source's count reload the table.
    measured.clear();
    // The table expects 1000 rows after an update that adds and removes none. The source now says
    // 1001, so the table reloads and measures all 1001.
    list.append("Unannounced");
    table->updateRowsInSection(0, {}, {}, {});
    EXPECT_EQ(measured.size(), 1001);
}

TEST_F(TableViewTest, TappingARowSelectsItAndTellsTheDelegate) {
    source.sections = {rows(20)};
    load();
    ui::tap(cellWithText("Row 3"));
    ASSERT_EQ(source.selections.size(), 1);
    EXPECT_EQ(source.selections[0], (IndexPath{0, 3}));
    EXPECT_TRUE(cellWithText("Row 3")->isSelected());
    ASSERT_TRUE(table->indexPathForSelectedRow());

    ui::tap(cellWithText("Row 5"));
    // Selection is single: tapping Row 5 clears Row 3.
    EXPECT_FALSE(cellWithText("Row 3")->isSelected());
    EXPECT_TRUE(cellWithText("Row 5")->isSelected());
    table->deselectRowAtIndexPath({0, 5}, true);
    EXPECT_FALSE(cellWithText("Row 5")->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, SwipingAnEditableRowLeftOffersDeleteWhichRemovesIt) {
    source.sections = {rows(10)};
    source.editable = true;
    load();

    // Row 1 cannot be edited: a sideways swipe does nothing.
    ui::drag(table->viewport(), QPoint(300, 44 + 20), QPoint(150, 44 + 22));
    EXPECT_FALSE(cellWithText("Row 1")->isShowingDeleteButton());

    ui::drag(table->viewport(), QPoint(300, 88 + 20), QPoint(150, 88 + 22));
    TableCell* cell = cellWithText("Row 2");
    ASSERT_TRUE(cell->isShowingDeleteButton());
    EXPECT_EQ(cell->deleteButton()->text(), "删除");
    EXPECT_TRUE(source.selections.isEmpty());
    // A mostly sideways swipe that opens the button neither selects the row nor scrolls the table.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);

    // A tap elsewhere only closes the button.
    ui::tap(cellWithText("Row 6"));
    EXPECT_FALSE(cell->isShowingDeleteButton());
    EXPECT_TRUE(source.selections.isEmpty());

    ui::drag(table->viewport(), QPoint(300, 88 + 20), QPoint(150, 88 + 22));
    ASSERT_TRUE(cellWithText("Row 2")->isShowingDeleteButton());
    ui::tap(cellWithText("Row 2")->deleteButton());
    ASSERT_EQ(source.deletions, QList<IndexPath>({{0, 2}}));
    EXPECT_FALSE(cellWithText("Row 2"));
    // Row 2 is gone from the model and the table, so Row 3 moves up to where Row 2 was, at 88.
    EXPECT_EQ(cellWithText("Row 3")->y(), 88);

    // A short swipe springs back.
    ui::drag(table->viewport(), QPoint(300, 20), QPoint(285, 21));
    EXPECT_FALSE(cellWithText("Row 0")->isShowingDeleteButton());
}

TEST_F(TableViewTest, IndexTitlesJumpToTheirSection) {
    source.sections = {rows(20, "A"), rows(20, "B"), rows(20, "C")};
    source.headerHeight = 22;
    source.indexTitles = {"A", "B", "C"};
    load();
    auto* bar = table->findChild<TableIndexBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    ui::tapAt(bar, bar->titleRect(2).center());
    // Each section is 22 + 20 × 44 = 902, so C's header starts at 1804. That is below the largest
    // offset, 2706 - 667 = 2039, so the table can scroll there exactly.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->rectForHeaderInSection(2).top());
    EXPECT_EQ(shownTexts(table).first(), "C 0");
}

TEST_F(TableViewTest, ScrollToRowBringsItIntoView) {
    source.sections = {rows(100)};
    load();
    table->scrollToRowAtIndexPath({0, 50}, TableView::ScrollPositionTop, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 50 * 44);
    table->scrollToRowAtIndexPath({0, 50}, TableView::ScrollPositionBottom, false);
    // Bottom puts the end of row 50, at 51 × 44, on the bottom edge of the 667-point view.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 51 * 44 - 667);
    table->scrollToRowAtIndexPath({0, 99}, TableView::ScrollPositionTop, true);
    // Row 99 cannot reach the top: the offset is clamped to the largest one, 4400 - 667.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 100 * 44 - 667);
    // Section 3 does not exist, so the offset stays where it was.
    table->scrollToRowAtIndexPath({3, 0}, TableView::ScrollPositionTop, false);  // no such row
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 100 * 44 - 667);
}

TEST_F(TableViewTest, TableHeaderViewPushesTheRowsDown) {
    source.sections = {rows(3)};
    load();
    auto* header = new QWidget;
    header->resize(375, 200);
    table->setTableHeaderView(header);
    EXPECT_EQ(cellWithText("Row 0")->y(), 200);
    // Resizing the header view later moves the rows again without any call on the table. The table
    // also stretches the header view to its own width.
    header->resize(375, 120);
    EXPECT_EQ(cellWithText("Row 0")->y(), 120);
    EXPECT_EQ(header->width(), 375);
}

TEST_F(TableViewTest, ATableNeverLoadedShowsItsRowsTheFirstTimeItShows) {
    // A screen's table is made and given its data before its screen is on the window.
    source.sections = {rows(20, "City")};
    auto* page = new QWidget(window);
    page->setGeometry(window->rect());
    auto* fresh = new TableView(TableView::StyleGrouped, page);
    fresh->setGeometry(0, 64, 375, 603);
    fresh->setDataSource(&source);
    fresh->setDelegate(&source);
    fresh->show();
    // Data source set but never reloaded, and the page still hidden, so no cells are built yet.
    EXPECT_TRUE(fresh->visibleCells().isEmpty());
    page->show();
    ui::processEvents();
    QStringList shown;
    for (TableCell* cell : fresh->visibleCells())
        if (cell->isVisible()) shown.append(cell->textLabel()->text());
    // The first show loads the table by itself. 20 rows × 44 = 880 here, so this grouped table
    // adds no height for sections in this setup.
    EXPECT_EQ(shown.size(), 14);  // 603 / 44, rounded up
    EXPECT_TRUE(shown.contains("City 0"));
    EXPECT_DOUBLE_EQ(fresh->contentSize().height(), 20 * 44);

    // Shown again, a loaded table keeps its rows as they are.
    const int made = source.cellsMade;
    page->hide();
    page->show();
    ui::processEvents();
    // Showing it again builds no new cells.
    EXPECT_EQ(source.cellsMade, made);
}

TEST_F(TableViewTest, AHiddenTableDrawnIntoAPictureDrawsItsRowsOnceShown) {
    // A list kept hidden over a screen (a drop-down, say) whose window is drawn into a
    // picture before the list opens.
    source.sections = {rows(3, "City")};
    load();
    auto* list = new TableView(TableView::StylePlain, window);
    list->setDataSource(&source);
    list->setDelegate(&source);
    list->hide();
    list->setGeometry(0, 64, 375, 300);
    list->reloadData();
    // The window is drawn into a picture while the list is hidden and already reloaded. The list
    // must still draw its rows when it is shown later.
    window->grab();
    ui::processEvents();
    list->show();
    list->raise();
    ui::processEvents();

    const QImage shot = window->grab().toImage();
    const QRect row = ui::frameInWindow(list->cellForRowAtIndexPath({0, 1}));
    ASSERT_FALSE(row.isEmpty());
    // The separator under the row is drawn.
    EXPECT_NE(shot.pixelColor(row.center().x(), row.bottom()), QColor(Qt::white));
}

TEST_F(TableViewTest, AHeaderOrFooterNeverSizedTakesNoHeight) {
    source.sections = {rows(3)};
    load();
    // Widgets never resized add nothing: rows start at 0 and the height stays at the 3 rows of 44.
    table->setTableHeaderView(new QWidget());
    table->setTableFooterView(new QWidget());
    EXPECT_EQ(cellWithText("Row 0")->y(), 0);
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 3 * 44);
    // Three short rows do not scroll into blank space.
    ui::drag(table->viewport(), QPoint(100, 500), QPoint(100, 100));
    ui::processEvents();
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);

    // A footer given its height keeps it; one laid out takes what its layout asks.
    auto* sized = new QWidget();
    sized->resize(375, 60);
    table->setTableFooterView(sized);
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 3 * 44 + 60);
    auto* laidOut = new QWidget();
    auto* button = new QPushButton("加入团队", laidOut);
    button->setFixedHeight(50);
    (new QVBoxLayout(laidOut))->addWidget(button);
    const int asked = laidOut->sizeHint().height();
    // The layout's margins make the hint taller than the 50-point button. The table takes the
    // footer height from that hint.
    ASSERT_GT(asked, 50);
    table->setTableFooterView(laidOut);
    EXPECT_DOUBLE_EQ(table->contentSize().height(), 3 * 44 + asked);
}

TEST_F(TableViewTest, AMisbehavingDataSourceShowsNothing) {
    table->setDataSource(&bad);
    table->setDelegate(&bad);
    table->reloadData();
    // -3 sections counts as none.
    EXPECT_EQ(table->numberOfSections(), 0);
    bad.sections = 2;
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 5);
    // Section 1's -1 rows counts as none. Cells come back null, so nothing is shown. Tapping and
    // dragging must neither select nor scroll.
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_TRUE(table->visibleCells().isEmpty());
    ui::tapAt(table->viewport(), QPoint(100, 10));
    ui::drag(table->viewport(), QPoint(100, 300), QPoint(100, 100));
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
}
}  // namespace
