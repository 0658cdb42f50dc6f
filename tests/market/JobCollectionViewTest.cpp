/*
 * Tests the category grid and its model. With a 375 by 162 grid and nine models, the first test
 * checks that items sit four across and two rows high with 5-point gaps, that the ninth item lies
 * below and makes the grid scroll, and that a tapped cell reports its index only while a delegate
 * is set. It also checks that an empty array leaves no visible cells. The second test checks how
 * HomePageModel fills pageID, name, remark and value from the Id, Name, Logo and value keys, and
 * that encodeWithCoder output comes back unchanged through initWithCoder.
 */
#include <QJsonArray>
#include <QLabel>

#include "market/JobCollectionView.h"
#include "market/JobCollectionViewCell.h"
#include "market/JobCollectionViewDelegate.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
// Delegate that records every selected index in order, so a test can check which taps were
// reported and that none arrived after the delegate was cleared.
class Taps : public JobCollectionViewDelegate {
public:
    void jobCollectionViewDidSelectIndex(qint64 index) override { indexes.append(index); }
    QList<qint64> indexes;
};

// Builds count models whose Id is the position and whose Name carries the same number, so the cell
// for item i should show the name built with i.
QList<HomePageModel> categoryModels(int count) {
    QList<HomePageModel> list;
    for (int i = 0; i < count; ++i)
        list.append(HomePageModel::homePageModelWithDictionary(
            {{"Id", i}, {"Name", QString("分类%1").arg(i)}}));
    return list;
}
}  // namespace

class JobCollectionViewTest : public AppTest {};

TEST_F(JobCollectionViewTest, EightCategoriesFillTwoRowsOfFourAndANinthScrolls) {
    Window* window = makeWindow();
    JobCollectionView grid(QRect(0, 146, 375, 162), window);
    grid.show();
    Taps taps;
    grid.setDelegate(&taps);
    grid.updateJobCollectionViewWithArray(categoryModels(9));
    CollectionView* view = grid.jobCollectionView();
    // Width is 375 minus five 5-point gaps (25), split four ways, giving 87.5. Height is 162 minus
    // three gaps (15), split in two, giving 73.5. Items start at 5 and step by their size plus 5.
    const qreal w = (375 - 25) * 0.25, h = (162 - 15) * 0.5;
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 0}), QRectF(5, 5, w, h));
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 3}), QRectF(5 + 3 * (w + 5), 5, w, h));
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 4}), QRectF(5, 5 + h + 5, w, h));
    // Item 8 starts a third row at 5 + 2 × 78.5 = 162, the bottom of the 162-point frame, so the
    // grid must allow a positive vertical offset.
    EXPECT_EQ(view->frameForItemAtIndexPath({0, 8}).top(), 5 + 2 * (h + 5));
    EXPECT_GT(view->maximumContentOffset().y(), 0);

    auto* cell = qobject_cast<JobCollectionViewCell*>(view->cellForItemAtIndexPath({0, 5}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->skuTitle()->text(), "分类5");
    // No Logo key was given, so the image has no picture but keeps its fixed 40 by 40 size.
    EXPECT_TRUE(cell->imageView()->pixmap().isNull());
    EXPECT_EQ(cell->imageView()->size(), QSize(40, 40));
    ui::tap(cell);
    EXPECT_EQ(taps.indexes, QList<qint64>{5});

    // Once the delegate is cleared, a tap on item 1 is not recorded and the list still holds only
    // 5.
    grid.setDelegate(nullptr);
    ui::tap(view->cellForItemAtIndexPath({0, 1}));
    EXPECT_EQ(taps.indexes, QList<qint64>{5});
    grid.updateJobCollectionViewWithArray({});
    EXPECT_TRUE(view->visibleCells().isEmpty());
}

TEST_F(JobCollectionViewTest, ModelsTakeTheItemsIdNameAndLogo) {
    const HomePageModel numbered = HomePageModel::homePageModelWithDictionary(
        {{"Id", 12}, {"Name", "地推"}, {"Logo", "http://x/a.png"}, {"value", "v"}});
    EXPECT_EQ(numbered.pageID, "12");
    EXPECT_EQ(numbered.name, "地推");
    EXPECT_EQ(numbered.remark, "http://x/a.png");
    EXPECT_EQ(numbered.value, "v");
    // With Id null and Logo an array, pageID and name come out empty, remark is an empty but
    // non-null string, and with no value key, value stays null.
    const HomePageModel bare =
        HomePageModel::homePageModelWithDictionary({{"Id", QJsonValue()}, {"Logo", QJsonArray{}}});
    EXPECT_TRUE(bare.pageID.isEmpty());
    EXPECT_TRUE(bare.name.isEmpty());
    EXPECT_EQ(bare.remark, "");
    EXPECT_FALSE(bare.remark.isNull());
    EXPECT_TRUE(bare.value.isNull());
    const auto back = HomePageModel::initWithCoder(numbered.encodeWithCoder());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->encodeWithCoder(), numbered.encodeWithCoder());
    // A coded dictionary holding only a numeric name is rejected.
    EXPECT_FALSE(HomePageModel::initWithCoder({{"name", 3}}));
}
