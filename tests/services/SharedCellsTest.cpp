/*
 * Checks the fixed layout of two table cells: the selection cell with its 16 x 16 image and label,
 * and the icon cell, whose places and fonts are set again at every resize.
 */
#include <QLabel>

#include "services/AppImages.h"
#include "services/OtherCell.h"
#include "services/TableViewCell.h"
#include "support/AppTest.h"

class SharedCellsTest : public AppTest {};

TEST_F(SharedCellsTest, CheckCellPlacesItsImageAndTextOnTheCell) {
    TableViewCell cell(TableCell::StyleDefault, "cell");
    EXPECT_EQ(cell.reuseIdentifier(), "cell");
    ASSERT_NE(cell.selectBt(), nullptr);
    ASSERT_NE(cell.lab(), nullptr);
    EXPECT_EQ(cell.selectBt()->parentWidget(), &cell);
    EXPECT_EQ(cell.lab()->parentWidget(), &cell);
    // The 16-pixel image sits 15 in and is centred in a 44-high row, (44 - 16) / 2 = 14; the label
    // starts 10 pixels after it, at 41.
    EXPECT_EQ(cell.selectBt()->geometry(), QRect(15, 14, 16, 16));
    EXPECT_EQ(cell.lab()->geometry(), QRect(41, 0, cell.width() - 50, 44));
    EXPECT_EQ(cell.lab()->font().pixelSize(), 14);
    EXPECT_EQ(cell.selectBt()->pixmap().toImage(),
              AppImages::imageNamed("evaluation_unselected").toImage());
    EXPECT_FALSE(AppImages::imageNamed("evaluation_selected").isNull());
}

TEST_F(SharedCellsTest, IconCellKeepsItsPlacesAndFontsAtEveryLayout) {
    OtherCell cell(TableCell::StyleValue1, "otherCell");
    cell.imageView()->setPixmap(AppImages::imageNamed("tab_3"));
    cell.textLabel()->setText("我的钱包");
    cell.detailTextLabel()->setText("¥12.00");
    cell.show();
    for (const QSize& size : {QSize(375, 44), QSize(320, 60), QSize(414, 50)}) {
        SCOPED_TRACE(size.height());
        // Fonts are set to 30 pixels before each resize to show that layout puts back 16 and 14.
        QFont big = cell.textLabel()->font();
        big.setPixelSize(30);
        cell.textLabel()->setFont(big);
        cell.detailTextLabel()->setFont(big);
        cell.resize(size);
        const int h = cell.contentView()->height();
        // The 30-pixel icon is centred on the content height, for 44 at 22 - 15 = 7; the text
        // starts at 15 + 30 + 10 = 55.
        EXPECT_EQ(cell.imageView()->geometry(), QRect(15, h / 2 - 15, 30, 30));
        EXPECT_EQ(cell.textLabel()->x(), 55);
        EXPECT_EQ(cell.textLabel()->font().pixelSize(), 16);
        EXPECT_EQ(cell.detailTextLabel()->font().pixelSize(), 14);
        EXPECT_EQ(cell.separatorInset(), QMargins(50, 0, 0, 0));
    }
}

TEST_F(SharedCellsTest, IconCellWithoutDetailLaysOutToo) {
    OtherCell cell(TableCell::StyleDefault, "otherCell");
    cell.resize(375, 44);
    // Calling layout directly on a cell that was never shown still places icon and text.
    cell.layoutSubviews();
    EXPECT_EQ(cell.textLabel()->x(), 55);
    EXPECT_EQ(cell.imageView()->geometry(), QRect(15, 7, 30, 30));
}
