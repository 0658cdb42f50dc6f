/*
 * Tests the category chooser ClassSortView and the SortView bar whose three entries open the
 * category, area and order panels. ClassSortView shows first-level categories on the left and the
 * chosen parent's children on the right. Tapping a left row only browses, except for the all row,
 * which reports at once; tapping a right row reports. SortView keeps at most one panel open, tells
 * its holder through showCallBack to grow or shrink, and reports the three values through
 * sortCallBack on each choice.
 */
#include <QLabel>

#include "market/AreaSortView.h"
#include "market/ClassSortView.h"
#include "market/OrderSortView.h"
#include "market/SortView.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
SkuModel category(const QString& id, const QString& name, const QString& father) {
    return SkuModel::skuModelWithDic(
        QJsonObject{{"Id", id}, {"Name", name}, {"FatherId", father}, {"Level", "1"}});
}

// Three first-level categories, each with two children.
struct Categories {
    QList<SkuModel> first{SkuModel::named("全部品类"), category("1", "餐饮", "0"),
                          category("2", "零售", "0"), category("3", "教育", "0")};
    QList<QList<SkuModel>> second{
        {SkuModel::named("全部"), category("11", "快餐", "1"), category("12", "茶饮", "1")},
        {SkuModel::named("全部"), category("21", "超市", "2"), category("22", "便利店", "2")},
        {SkuModel::named("全部"), category("31", "培训", "3"), category("32", "早教", "3")}};
};

// Takes the first '#' and six hex digits, upper-cased, so "color:#ff7403" gives "#FF7403"; no
// colour gives an empty string.
QString textColour(QWidget* label) {
    const QString style = label->styleSheet();
    const int at = style.indexOf('#');
    return at < 0 ? QString() : style.mid(at, 7).toUpper();
}

TableCell* rowCell(TableView* table, int row) {
    return table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0));
}

class ClassSortViewTest : public AppTest {
protected:
    ClassSortView* make(const QString& sku) {
        Window* window = makeWindow();
        // `sku` is the code to open on; reports go into `reported`.
        auto* view = new ClassSortView(QRect(0, 0, 375, 300), data.first, data.second, sku, window);
        view->show();
        view->classSortCallBack = [this](const SkuModel& m) { reported.append(m); };
        return view;
    }
    Categories data;
    QList<SkuModel> reported;
};

TEST_F(ClassSortViewTest, OpensOnTheChosenCategoryWithItsChildren) {
    ClassSortView* view = make("3");
    EXPECT_EQ(view->leftSelectIndex(), 3);
    EXPECT_EQ(view->leftCurentIndex(), 3);
    ASSERT_EQ(view->selectRightArray().size(), 3);
    // Row 1 of the right list is the first real child, since row 0 is the all entry.
    EXPECT_EQ(view->selectRightArray()[1].Name, "培训");
    TableCell* left = rowCell(view->leftTableView(), 3);
    ASSERT_TRUE(left);
    EXPECT_EQ(textColour(left->textLabel()), "#FF7403");
    TableCell* all = rowCell(view->rightTableView(), 0);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->textLabel()->text(), "全部");
    EXPECT_EQ(textColour(all->textLabel()), "#FF7403");
}

TEST_F(ClassSortViewTest, UnknownCodeChoosesAllCategoriesWithAnEmptyRightList) {
    // "11" is a child's code, not a first-level one, so it is handled like an unknown code.
    for (const QString& sku : {QString("99"), QString(""), QString("11")}) {
        ClassSortView* view = make(sku);
        EXPECT_EQ(view->leftSelectIndex(), 0) << sku.toStdString();
        EXPECT_EQ(view->leftCurentIndex(), 0);
        EXPECT_TRUE(view->selectRightArray().isEmpty());
        EXPECT_EQ(view->rightTableView()->numberOfRowsInSection(0), 0);
    }
}

TEST_F(ClassSortViewTest, BrowsingKeepsTheChoiceAndReportsNothing) {
    ClassSortView* view = make("");
    ui::tap(rowCell(view->leftTableView(), 1));
    ui::tap(rowCell(view->rightTableView(), 2));
    ASSERT_EQ(reported.size(), 1);
    // The right list belongs to left row 1, so its row 2 is code "12".
    EXPECT_EQ(reported[0].skuID, "12");
    ui::tap(rowCell(view->leftTableView(), 3));
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(view->leftCurentIndex(), 3);
    // Browsing moves the current row but not the chosen one, which stays highlighted.
    EXPECT_EQ(view->leftSelectIndex(), 1);
    EXPECT_EQ(textColour(rowCell(view->leftTableView(), 1)->textLabel()), "#FF7403");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(textColour(rowCell(view->rightTableView(), r)->textLabel()), "#444444");
}

TEST_F(ClassSortViewTest, AllUnderAParentReportsTheParentAndAllCategoriesReportsNoId) {
    ClassSortView* view = make("");
    ui::tap(rowCell(view->leftTableView(), 2));
    ui::tap(rowCell(view->rightTableView(), 0));
    ui::tap(rowCell(view->leftTableView(), 0));
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0].Name, "零售");
    // The all row under a parent reports the parent's own name and code.
    EXPECT_EQ(reported[0].skuID, "2");
    EXPECT_EQ(reported[1].Name, "全部品类");
    // The first left row reports at once, with a null code.
    EXPECT_TRUE(reported[1].skuID.isNull());
    EXPECT_TRUE(view->selectRightArray().isEmpty());
}

TEST_F(ClassSortViewTest, NumericAndTextIdsGiveTheSameCodes) {
    // Numbers and strings for Id and FatherId both end up as text codes.
    const SkuModel parent = SkuModel::skuModelWithDic({{"Id", 12}, {"Name", "x"}, {"FatherId", 0}});
    const SkuModel child =
        SkuModel::skuModelWithDic({{"Id", "120"}, {"Name", "y"}, {"FatherId", "12"}, {"Extra", 1}});
    EXPECT_EQ(parent.skuID, "12");
    EXPECT_EQ(parent.FatherId, "0");
    EXPECT_EQ(child.FatherId, parent.skuID);
}

class SortViewTest : public AppTest {
protected:
    SortView* make(int firstLevelCount = 0) {
        Window* window = makeWindow();
        host = new QWidget(window);
        host->setGeometry(window->rect());
        host->show();
        QList<SkuModel> first = data.first;
        for (int i = 0; i < firstLevelCount; ++i)
            first.append(category(QString::number(100 + i), "类别", "0"));
        // The bar opens with category code "1"; its frame starts below a 64-point top.
        bar = new SortView({"餐饮", "全部区域", "综合排序"}, first, data.second,
                           QRect(0, 64, Screen::width(), Screen::height() - 64), "1", host);
        bar->show();
        bar->showCallBack = [this](bool show) {
            shows.append(show);
            // Stands in for the holder: the bar fills the screen when open and is 45 points high
            // when closed.
            bar->setGeometry(0, 64, Screen::width(), show ? Screen::height() - 64 : 45);
        };
        bar->sortCallBack = [this](const QString& sku, const QString& inside,
                                   const QString& order) {
            reports.append({sku, inside, order});
        };
        // Applies the closed size first, then forgets that call so tests see only their own.
        bar->showCallBack(false);
        shows.clear();
        return bar;
    }
    QLabel* label(int i) {
        // Entry i keeps its title at tag 2000 + i and its arrow at 3000 + i.
        return static_cast<QLabel*>(ViewTag::viewWithTag(bar->entry(i), 2000 + i));
    }
    QWidget* arrow(int i) { return ViewTag::viewWithTag(bar->entry(i), 3000 + i); }
    void choose(ChoiceListView* panel, int row) {
        ui::tap(panel->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
    }

    Categories data;
    QWidget* host = nullptr;
    SortView* bar = nullptr;
    QList<bool> shows;
    QList<QStringList> reports;
};

TEST_F(SortViewTest, TappingAnEntryTwiceOpensAndClosesItsPanelWithoutReport) {
    make();
    ui::tap(bar->entry(1));
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_EQ(bar->areaView()->geometry(), bar->showRect(1));
    EXPECT_TRUE(bar->bgView()->isVisible());
    EXPECT_EQ(textColour(label(1)), "#FF7403");
    // The arrow image property changes while its panel is open.
    EXPECT_EQ(arrow(1)->property("arrowImage").toString(), "shou");
    ui::tap(bar->entry(1));
    EXPECT_EQ(bar->currentIndex(), SortView::kClosed);
    EXPECT_EQ(bar->areaView()->geometry(), bar->hidRect(1));
    EXPECT_FALSE(bar->bgView()->isVisible());
    EXPECT_EQ(bar->height(), 45);
    EXPECT_EQ(shows, (QList<bool>{true, false}));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(textColour(label(1)), "#444444");
}

TEST_F(SortViewTest, SwitchingPanelsKeepsTheBarOpen) {
    make();
    ui::tap(bar->entry(1));
    ui::tap(bar->entry(2));
    // Switching from one open panel to another never reports a close.
    EXPECT_EQ(shows, QList<bool>{true});
    EXPECT_EQ(bar->osView()->geometry(), bar->showRect(2));
    EXPECT_EQ(bar->areaView()->geometry(), bar->hidRect(1));
    EXPECT_EQ(textColour(label(2)), "#FF7403");
    EXPECT_EQ(textColour(label(1)), "#444444");
    // Tapping the dimmed background closes the open panel.
    ui::tap(bar->bgView());
    EXPECT_EQ(bar->currentIndex(), SortView::kClosed);
    EXPECT_EQ(shows, (QList<bool>{true, false}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SortViewTest, ChoicesReportAllThreeValuesAndRetitleTheEntries) {
    make();
    ui::tap(bar->entry(1));
    choose(bar->areaView(), 1);
    ui::tap(bar->entry(2));
    choose(bar->osView(), 1);
    ui::tap(bar->entry(2));
    choose(bar->osView(), 1);
    ui::tap(bar->entry(1));
    choose(bar->areaView(), 2);
    ui::tap(bar->entry(2));
    choose(bar->osView(), 2);
    ui::tap(bar->entry(2));
    choose(bar->osView(), 0);
    ASSERT_EQ(reports.size(), 6);
    // Each report holds category, area and order; the order is empty until chosen.
    EXPECT_EQ(reports[0], (QStringList{"1", "1", ""}));
    EXPECT_EQ(reports[1], (QStringList{"1", "1", "2"}));
    // Choosing the already chosen row reports again.
    EXPECT_EQ(reports[2], (QStringList{"1", "1", "2"}));  // the chosen row again
    // Area row 2 reports "0" and row 1 reports "1".
    EXPECT_EQ(reports[3], (QStringList{"1", "0", "2"}));
    EXPECT_EQ(reports[4], (QStringList{"1", "0", "1"}));
    // Order row 1 reports "2", row 2 reports "1" and row 0 an empty string.
    EXPECT_EQ(reports[5], (QStringList{"1", "0", ""}));
    EXPECT_EQ(label(1)->text(), "不在推广范围内");
    // Order row 0 brings back the entry's first title.
    EXPECT_EQ(label(2)->text(), "综合排序");
    EXPECT_EQ(bar->currentIndex(), SortView::kClosed);
    EXPECT_EQ(bar->height(), 45);
}

TEST_F(SortViewTest, CategoryChoiceReportsItsCodeAndAllCategoriesNone) {
    make();
    ui::tap(bar->entry(0));
    ClassSortView* chooser = bar->skuView();
    ui::tap(rowCell(chooser->leftTableView(), 2));
    ui::tap(rowCell(chooser->rightTableView(), 1));
    ui::tap(bar->entry(0));
    ui::tap(rowCell(chooser->leftTableView(), 0));
    ASSERT_EQ(reports.size(), 2);
    // Left row 2 holds children with codes 21 and 22, and right row 1 is the first of them.
    EXPECT_EQ(reports[0][0], "21");
    EXPECT_TRUE(reports[1][0].isNull());
    EXPECT_EQ(label(0)->text(), "全部品类");
}

TEST_F(SortViewTest, PanelHeightsAndLongTitlesStayInsideTheirEntries) {
    make(30);
    // 30 extra categories make the list long, so the height caps at int(2/3 * 667 - 109) = 335.
    EXPECT_EQ(bar->showRect(0).height(), int(2.0 / 3.0 * 667 - 109));
    EXPECT_EQ(bar->showRect(1), QRect(0, 45, 375, 132));
    // A hidden panel keeps its size and sits its own height above the open place, at y 45 - 132 =
    // -87.
    EXPECT_EQ(bar->hidRect(2), QRect(0, 45 - 132, 375, 132));
    bar->changTitle("一个名字非常非常非常非常非常长的业务品类", 0);
    const int w = bar->entry(0)->width();
    // A long title is narrowed so the label and its arrow stay inside the entry.
    EXPECT_LE(label(0)->width(), w - 14 + 5);
    EXPECT_GE(arrow(0)->x(), 0);
    EXPECT_LE(arrow(0)->geometry().right(), w);
    bar->changTitle("餐饮", 0);
    // A short title puts the arrow back at y 19.
    EXPECT_EQ(arrow(0)->y(), 19);
}
}  // namespace
