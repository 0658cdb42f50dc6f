/*
 * Exercises CollectionView through Items, one object that serves as both data source and delegate
 * and records what the view asks of it. The fixture's `make` must run first: it opens a window,
 * places and shows the view, registers an "item" factory that counts creations, then attaches
 * Items. Each test then sets layout properties and `items.count`, calls `reloadData`, and checks
 * frames, visible cells, offsets, delegate events and drawing.
 */
#include <QLabel>

#include "platform/CollectionView.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
// The label is created inside contentView and resized to it after the base layout runs.
class ItemCell : public CollectionCell {
public:
    explicit ItemCell(const QString& id) : CollectionCell(id), label(new QLabel(contentView())) {}
    void layoutSubviews() override {
        CollectionCell::layoutSubviews();
        label->setGeometry(contentView()->rect());
    }
    QLabel* label;
};

class Items : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 0;
    int made = 0;
    QList<IndexPath> selected;
    QStringList events;
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    // The static_cast relies on every factory registered under "item" in this file returning an
    // ItemCell.
    CollectionCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& path) override {
        auto* cell =
            static_cast<ItemCell*>(view->dequeueReusableCellWithReuseIdentifier("item", path));
        cell->label->setText(QString::number(path.item()));
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& path) override {
        selected.append(path);
    }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override {
        events.append(decelerate ? "end dragging, moving on" : "end dragging");
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { events.append("end decelerating"); }
};

class CollectionViewTest : public AppTest {
protected:
    CollectionView* make(const QSize& size) {
        window = makeWindow();
        auto* view = new CollectionView(window);
        view->setGeometry(QRect(QPoint(0, 0), size));
        view->show();
        view->registerCell("item", [this](const QString& id) {
            ++items.made;
            return new ItemCell(id);
        });
        view->setDataSource(&items);
        view->setDelegate(&items);
        return view;
    }
    Window* window = nullptr;
    Items items;
};

TEST_F(CollectionViewTest, AGridOfFourByTwoFillsItsAreaAndANinthItemScrolls) {
    CollectionView* grid = make(QSize(375, 162));
    // Width (375 - 25) / 4 = 87.5, where 25 is two 5-point insets plus three 5-point gaps; height
    // (162 - 15) / 2 = 73.5, where 15 is two insets plus one line gap.
    grid->setItemSize(QSizeF((375 - 25) * 0.25, (162 - 15) * 0.5));
    grid->setMinimumLineSpacing(5);
    grid->setMinimumInteritemSpacing(5);
    grid->setSectionInset(QMargins(5, 5, 5, 5));
    items.count = 9;
    grid->reloadData();

    // Item 3 sits at x = 5 + 3 × (87.5 + 5) = 282.5; item 4 starts row two at y = 5 + 73.5 + 5 =
    // 83.5; item 8 starts row three at y = 83.5 + 78.5 = 162, just below the viewport, so eight
    // cells are visible.
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 0}), QRectF(5, 5, 87.5, 73.5));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 3}), QRectF(282.5, 5, 87.5, 73.5));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 4}), QRectF(5, 83.5, 87.5, 73.5));
    EXPECT_EQ(grid->frameForItemAtIndexPath({0, 8}), QRectF(5, 162, 87.5, 73.5));
    EXPECT_EQ(grid->visibleCells().size(), 8);
    // Content height is 162 + 73.5 + 5 (bottom inset) = 240.5; minus the 162-point viewport, that
    // gives 78.5.
    EXPECT_DOUBLE_EQ(grid->maximumContentOffset().y(), 162 + 73.5 + 5 - 162);

    ui::tap(grid->cellForItemAtIndexPath({0, 6}));
    EXPECT_EQ(items.selected, QList<IndexPath>({{0, 6}}));

    // A 100-point upward drag exceeds the 78.5 available, so the offset must stop at the maximum
    // and bring item 8 into view.
    ui::drag(grid->viewport(), QPoint(100, 150), QPoint(100, 50));
    EXPECT_DOUBLE_EQ(grid->contentOffset().y(), grid->maximumContentOffset().y());
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 8}));
}

TEST_F(CollectionViewTest, HorizontalPagesSnapToWholePagesAndReuseCells) {
    CollectionView* pages = make(QSize(375, 667));
    pages->setScrollDirection(CollectionView::ScrollDirectionHorizontal);
    pages->setItemSize(QSizeF(375, 667));
    pages->setMinimumLineSpacing(0);
    pages->setMinimumInteritemSpacing(0);
    pages->setPagingEnabled(true);
    items.count = 1000;
    pages->reloadData();
    // One page per item: 1000 × 375 = 375000 points wide.
    EXPECT_DOUBLE_EQ(pages->contentSize().width(), 375.0 * 1000);
    EXPECT_EQ(pages->visibleCells().size(), 1);

    // A 100-point leftward drag moves exactly one page. The delegate hears the drag end with
    // deceleration, then the deceleration end.
    ui::drag(pages->viewport(), QPoint(300, 300), QPoint(200, 310));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 375);
    EXPECT_DOUBLE_EQ(pages->contentOffset().y(), 0);
    EXPECT_EQ(items.events, QStringList({"end dragging, moving on", "end decelerating"}));

    // A short drag goes back to the page it started on.
    ui::drag(pages->viewport(), QPoint(300, 300), QPoint(250, 300));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 375);
    // A 150-point rightward drag from page one returns to page zero.
    ui::drag(pages->viewport(), QPoint(100, 300), QPoint(250, 300));
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 0);

    pages->scrollToItemAtIndexPath({0, 999}, false);
    // Jumping without animation lands on 999 × 375 = 374625, and the single visible cell shows
    // "999".
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 375.0 * 999);
    EXPECT_EQ(static_cast<ItemCell*>(pages->visibleCells().first())->label->text(), "999");
    // Reaching item 999 of 1000 must reuse cells, creating no more than three.
    EXPECT_LE(items.made, 3);
}

TEST_F(CollectionViewTest, AHiddenGridDrawnIntoAPictureDrawsItsTilesOnceShown) {
    // A grid kept hidden over a screen, grown while hidden, whose window is drawn into a
    // picture before the grid shows.
    CollectionView* grid = make(QSize(375, 100));
    // This factory sets the red background the final pixel check looks for; it does not increment
    // `items.made`.
    grid->registerCell("item", [](const QString& id) {
        auto* cell = new ItemCell(id);
        cell->setBackgroundColor(Qt::red);
        return cell;
    });
    grid->setItemSize(QSizeF(90, 90));
    items.count = 8;
    grid->reloadData();
    grid->hide();
    grid->setGeometry(0, 64, 375, 300);
    // The window is drawn while the grid is hidden and has just been resized.
    window->grab();
    ui::processEvents();
    grid->show();
    grid->raise();
    ui::processEvents();

    CollectionCell* tile = grid->cellForItemAtIndexPath({0, 5});
    ASSERT_TRUE(tile);
    const QImage shot = window->grab().toImage();
    // The centre of tile 5, in window coordinates, must show the cell's red, not whatever lay
    // there before the grid was shown.
    EXPECT_EQ(shot.pixelColor(ui::frameInWindow(tile).center()), QColor(Qt::red));
}
}  // namespace
