/*
 * Renders the platform's table and collection views from small in-memory data sources and saves
 * three screenshots. The first is a table with a refreshing header and a swiped row. The second is
 * a table scrolled to its loading footer, and the third is a four-by-two grid. Both sources are
 * fixture members and read the same eight city names, so they stay alive for as long as each view
 * holds pointers to them.
 */
#include <QLabel>

#include "platform/CollectionView.h"
#include "platform/RefreshFooter.h"
#include "platform/RefreshHeader.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

namespace {
const QStringList kCities = {"北京", "上海", "广州", "深圳", "杭州", "南京", "成都", "武汉"};

// Acts as both data source and delegate: three sections of the eight cities, 24 rows in all, with
// section headers and an A to C index.
class CitySource : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSectionsInTableView(TableView*) override { return 3; }
    int numberOfRowsInSection(TableView*, int) override { return int(kCities.size()); }
    TableCell* cellForRowAtIndexPath(TableView* table, const IndexPath& path) override {
        TableCell* cell = table->dequeueReusableCellWithIdentifier("city");
        if (!cell) cell = new TableCell(TableCell::StyleValue1, "city");
        cell->textLabel()->setText(kCities[path.row]);
        // The task count shown is row times three plus section; for example, row 2 of section 1
        // shows 7.
        cell->detailTextLabel()->setText(QString("%1 个任务").arg(path.row * 3 + path.section));
        // Rows 0, 3 and 6 of each section get a checkmark, and every other row gets a disclosure
        // arrow.
        cell->setAccessoryType(path.row % 3 ? TableCell::AccessoryDisclosureIndicator
                                            : TableCell::AccessoryCheckmark);
        return cell;
    }
    // Every row is editable, which the swipe in the first test relies on.
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return true; }
    QStringList sectionIndexTitlesForTableView(TableView*) override { return {"A", "B", "C"}; }
    qreal heightForHeaderInSection(TableView*, int) override { return 28; }
    QWidget* viewForHeaderInSection(TableView*, int section) override {
        // Section 0 gives "  A", section 1 "  B" and section 2 "  C"; the leading spaces act as
        // left padding.
        auto* label = new QLabel(QString("  %1").arg(QChar('A' + section)));
        label->setStyleSheet("background: #f0f0f0; color: #646464;");
        return label;
    }
};

class GridSource : public CollectionViewDataSource {
public:
    // Eight items in every section, one per city.
    int numberOfItemsInSection(CollectionView*, int) override { return 8; }
    CollectionCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& path) override {
        CollectionCell* cell = view->dequeueReusableCellWithReuseIdentifier("grid", path);
        // The hue steps by 40 per item, so items 0 to 7 span hues 0 to 280.
        cell->setBackgroundColor(QColor::fromHsv(path.item() * 40, 120, 230));
        // Relies on the factory registered in GridOfFourByTwo having put a QLabel into each cell's
        // content view.
        cell->findChild<QLabel*>()->setText(kCities[path.item()]);
        return cell;
    }
};

class ListsGalleryTest : public AppTest {
protected:
    // The sources live as long as the lists in the windows they are handed to.
    CitySource source;
    GridSource gridSource;
};

TEST_F(ListsGalleryTest, TableWithRefreshingHeaderSwipedRowAndIndex) {
    Window* window = makeWindow();
    auto* table = new TableView(TableView::StylePlain, window);
    table->setGeometry(window->rect());
    table->setDataSource(&source);
    table->setDelegate(&source);
    // The refresh action is empty because only the header's refreshing look is wanted.
    table->setRefreshHeader(new RefreshHeader([] {}));
    table->show();
    table->reloadData();
    table->refreshHeader()->beginRefreshing();
    // A leftward drag of 150 points, from x 300 to x 150 with a 2-point vertical drift, which
    // swipes a row open into the editing state that canEditRowAtIndexPath permits.
    ui::drag(table->viewport(), QPoint(300, 54 + 28 + 44 + 20), QPoint(150, 54 + 28 + 44 + 22));
    EXPECT_FALSE(saveToGallery(window, "lists_table_refreshing").isEmpty());
}

TEST_F(ListsGalleryTest, TableLoadingMoreAtTheEnd) {
    Window* window = makeWindow();
    auto* table = new TableView(TableView::StylePlain, window);
    table->setGeometry(window->rect());
    table->setDataSource(&source);
    table->setDelegate(&source);
    auto* footer = new RefreshFooter([] {});
    footer->setTitle("上拉加载更多", RefreshControl::Idle);
    footer->setTitle("正在加载...", RefreshControl::Refreshing);
    footer->setBackgroundColor(QColor("#f0f0f0"));
    table->setRefreshFooter(footer);
    table->show();
    table->reloadData();
    // Scrolling to the maximum offset first brings the footer into view before it starts
    // refreshing.
    table->setContentOffset(table->maximumContentOffset());
    footer->beginRefreshing();
    EXPECT_FALSE(saveToGallery(window, "lists_table_loading_more").isEmpty());
}

TEST_F(ListsGalleryTest, GridOfFourByTwo) {
    Window* window = makeWindow();
    auto* grid = new CollectionView(window);
    grid->setGeometry(0, 0, 375, 162);
    grid->setBackgroundColor(QColor("#f0f0f0"));
    // Width 87.5 is 375 minus 25 (two 5-point insets plus three 5-point gaps between four items),
    // divided by four. Height 73.5 is 162 minus 15 (two insets plus one line gap), halved. So
    // exactly two rows of four fit.
    grid->setItemSize(QSizeF((375 - 25) * 0.25, (162 - 15) * 0.5));
    grid->setMinimumLineSpacing(5);
    grid->setMinimumInteritemSpacing(5);
    grid->setSectionInset(QMargins(5, 5, 5, 5));
    grid->registerCell("grid", [](const QString& id) {
        auto* cell = new CollectionCell(id);
        auto* label = new QLabel(cell->contentView());
        // 87 by 73 is the item size rounded down, so the label fills the cell.
        label->setGeometry(0, 0, 87, 73);
        label->setAlignment(Qt::AlignCenter);
        return cell;
    });
    grid->setDataSource(&gridSource);
    grid->show();
    grid->reloadData();
    EXPECT_FALSE(saveToGallery(grid, "lists_grid").isEmpty());
}
}  // namespace
