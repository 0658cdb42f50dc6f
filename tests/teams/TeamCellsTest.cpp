/*
 * Checks the team page cells on their own: the completion rate text, the three counter columns,
 * the city tags and the "more" picture, the member avatars, and the share bars. Each case builds a
 * cell with `make`, which sets the main screen's width first, because these cells place their
 * parts from that width rather than from their own size. The cells are kept in `cells` until the
 * test ends. Children are found by object name, and their geometries are compared with exact
 * rectangles.
 */
#include <QLabel>

#include "platform/Animations.h"
#include "platform/Screen.h"
#include "support/AppTest.h"
#include "teams/AreaCell.h"
#include "teams/GoodAtCell.h"
#include "teams/MembersCell.h"
#include "teams/MissionCountCell.h"

// The cells are laid out from the main screen's width; each case sets it.
class TeamCellsTest : public AppTest {
protected:
    // The screen size is set before construction, since the cell lays itself out from it. The cell
    // is owned by `cells` and is shown, with events processed, so its layout has run.
    template <class Cell>
    Cell* make(int width, int height) {
        Screen::setSize(QSize(width, 667));
        auto* cell = new Cell(TableCell::StyleDefault, "cell");
        cell->resize(width, height);
        cells.emplace_back(cell);
        cell->show();
        ui::processEvents();
        return cell;
    }
    // Geometries are in the cell's coordinates when the named widgets are direct children, and in
    // their own parent's otherwise.
    static QList<QRect> framesOf(QWidget* cell, const char* name) {
        QList<QRect> frames;
        for (QWidget* w : cell->findChildren<QWidget*>(name)) frames.append(w->geometry());
        return frames;
    }
    std::vector<std::unique_ptr<QWidget>> cells;
};

// Worked cases: 2 of 8 gives 25%, 1 of 8 gives 12.5 which rounds to 12, 3 of 8 gives 37.5 which
// rounds to 38, and 2 of 3 gives 66.7 which rounds to 67. A total that is zero, empty, or not a
// number gives 0%. A total with leading spaces or a trailing unit is read by its number. More done
// than taken gives 150% as is.
TEST_F(TeamCellsTest, TheCompletionRateRoundsHalvesToEvenAndNeverShowsNonsense) {
    struct Case {
        QString totle, sucCount, rate;
    } cases[] = {{"0", "0", "0%"},      {"0", "3", "0%"},      {"8", "2", "25%"},
                 {"3", "2", "67%"},     {"8", "1", "12%"},     {"8", "3", "38%"},
                 {"2", "3", "150%"},    {"", "3", "0%"},       {"0.0", "3", "0%"},
                 {"<null>", "1", "0%"}, {"(null)", "1", "0%"}, {"abc", "1", "0%"},
                 {"  4", "1", "25%"},   {"4kg", "1", "25%"},   {"1e38", "1e38", "100%"},
                 {"1e39", "1", "0%"},   {"10", "abc", "0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(MissionCountCell::rateText(c.totle, c.sucCount), c.rate)
            << c.totle.toStdString() << " / " << c.sucCount.toStdString();
}

TEST_F(TeamCellsTest, CountersShowTheTextsAsTheyCameInThreeEqualColumns) {
    // A 320-wide screen gives columns of 107, 106 and 107, which add up to 320.
    auto* cell = make<MissionCountCell>(320, 65);
    TeamMissionModel model;
    model.totle = "007";
    model.sucCount = "3.0";
    cell->setDataModel(model);
    EXPECT_EQ(cell->allInfoLabel()->text(), "007");
    EXPECT_EQ(cell->comInfoLabel()->text(), "3.0");
    // "3.0" of "007" is 3 of 7, or 42.9, which rounds to 43, while both counters still show their
    // texts unchanged.
    EXPECT_EQ(cell->percentInfoLabel()->text(), "43%");
    // The middle column takes exactly the space between the outer two.
    EXPECT_EQ(cell->allMissionView()->geometry(), QRect(0, 0, 107, 65));
    EXPECT_EQ(cell->completeMissionView()->geometry(), QRect(107, 0, 106, 65));
    EXPECT_EQ(cell->persentView()->geometry(), QRect(213, 0, 107, 65));
    EXPECT_EQ(cell->seplineOne()->height(), 25);
    EXPECT_EQ(cell->allTitleLabel()->text(), "已接任务");
    EXPECT_EQ(cell->comTitleLabel()->text(), "已完成任务");
    EXPECT_EQ(cell->percentTitleLabel()->text(), "完成效率");
}

// Tag k sits at x = 20 + 78k and is 70 wide. A 320 screen holds three places, and 375 and 414 hold
// four. When the cities outnumber the places, the last place becomes the "more" picture, so five
// cities at 375 give three tags and the picture at x = 254. No cities gives one tag with the
// not-set text.
TEST_F(TeamCellsTest, CityTagsFillThePlacesTheScreenWidthHolds) {
    struct Case {
        int width;
        int cities;
        int tags;
        bool more;
    } cases[] = {{320, 0, 1, false}, {320, 3, 3, false}, {320, 4, 2, true}, {375, 4, 4, false},
                 {375, 5, 3, true},  {414, 4, 4, false}, {414, 5, 3, true}, {414, 500, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 wide, %2 cities").arg(c.width).arg(c.cities).toStdString());
        // The cell is narrower than the screen: the places follow the screen.
        auto* cell = make<AreaCell>(c.width, 100);
        // Shrinking the cell after it is built must not change the tag count, which follows the
        // screen only.
        cell->resize(200, 100);
        QStringList cities;
        for (int i = 0; i < c.cities; ++i) cities << QString("城市%1").arg(i);
        cell->setAreaArray(cities);
        const QList<QRect> tags = framesOf(cell, "areaTag");
        ASSERT_EQ(tags.size(), c.tags);
        for (int k = 0; k < tags.size(); ++k) {
            EXPECT_EQ(tags[k], QRect(20 + 78 * k, 50, 70, 32));
        }
        const QList<QRect> more = framesOf(cell, "moreCity");
        ASSERT_EQ(more.size(), c.more ? 1 : 0);
        if (c.more) {
            EXPECT_EQ(more[0], QRect(20 + 78 * c.tags, 50, 70, 32));
        }
        if (c.cities == 0) {
            EXPECT_EQ(cell->findChild<QLabel*>("areaTag")->text(), "暂未设置");
        }
    }
}

// Setting a shorter list must remove the tags of the longer one, not just hide or overwrite some
// of them.
TEST_F(TeamCellsTest, AShorterCityListLeavesNothingOfTheLongerOne) {
    auto* cell = make<AreaCell>(375, 100);
    cell->setAreaArray({"上海市", "杭州市", "苏州市", "南京市", "宁波市"});
    cell->setAreaArray({"北京市"});
    ui::processEvents();
    EXPECT_EQ(framesOf(cell, "areaTag").size(), 1);
    EXPECT_TRUE(cell->findChildren<QWidget*>("moreCity").isEmpty());
    EXPECT_EQ(cell->findChild<QLabel*>("areaTag")->text(), "北京市");
    EXPECT_EQ(cell->areaTitle()->text(), "团队覆盖服务区域");
}

// A 320 screen shows four avatars, and 375 or 414 show five. Avatar k is 45 square at x = 22 +
// 67k, so the third one starts at 156. Each name is 53 wide, starts at y 102, and is centred under
// its avatar. The count label shows all members, not just the shown ones.
TEST_F(TeamCellsTest, AvatarsFillThePlacesTheScreenWidthHolds) {
    struct Case {
        int width;
        int members;
        int shown;
    } cases[] = {{320, 9, 4}, {375, 9, 5}, {414, 9, 5}, {375, 2, 2}, {320, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 wide, %2 members").arg(c.width).arg(c.members).toStdString());
        auto* cell = make<MembersCell>(c.width, 140);
        QList<TeamMemberModel> members;
        for (int i = 0; i < c.members; ++i) {
            TeamMemberModel m;
            m.name = QString("成员%1").arg(i);
            members << m;
        }
        cell->setMemebersArray(members);
        EXPECT_EQ(cell->memberCountLabel()->text(), QString("%1人").arg(c.members));
        const QList<QRect> avatars = framesOf(cell, "memberAvatar");
        ASSERT_EQ(avatars.size(), c.shown);
        const QList<QRect> names = framesOf(cell, "memberName");
        for (int k = 0; k < c.shown; ++k) {
            EXPECT_EQ(avatars[k], QRect(22 + 67 * k, 50, 45, 45));
            EXPECT_EQ(names[k].center().x(), avatars[k].center().x());
            EXPECT_EQ(names[k].top(), 102);
            EXPECT_EQ(names[k].width(), 53);
        }
        // The arrow and the count stay at the right end of the top line.
        EXPECT_EQ(cell->leftImgView()->geometry().right(), c.width - 15 - 1);
    }
}

TEST_F(TeamCellsTest, AShorterMemberListLeavesNothingOfTheLongerOne) {
    auto* cell = make<MembersCell>(375, 140);
    // Five default models are enough, because only the number of avatars and names is checked.
    QList<TeamMemberModel> members(5);
    cell->setMemebersArray(members);
    cell->setMemebersArray(members.mid(0, 1));
    ui::processEvents();
    EXPECT_EQ(framesOf(cell, "memberAvatar").size(), 1);
    EXPECT_EQ(framesOf(cell, "memberName").size(), 1);
    EXPECT_EQ(cell->memberTitle()->text(), "团队成员");
}

// The track is 115 narrower than the screen, so 260 at 375 wide, and the fill is that times the
// percent, rounded. Non-numbers, negatives and "1e40" give no fill. The share text stays set but
// is hidden on a fill under 20 wide, and sits 30 in from the fill's right end. The title label
// sits 85 in from the screen's right.
TEST_F(TeamCellsTest, ShareBarsFillTheirShareOfTheTrackOnce) {
    struct Case {
        int width;
        QString percent;
        int fill;
        bool textShown;
    } cases[] = {
        {375, "35", 91, true},    // 260 x 0.35
        {375, "12.5", 33, true},  // 260 x 0.125
        {320, "9", 18, false},    // 205 x 0.09 < 20
        {414, "7", 21, true},     // 299 x 0.07 = 20.93
        {375, "abc", 0, false},  {375, "-20", 0, false},
        {375, "250", 290, true},  // past the track: clipped by it
        {375, "1e40", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 wide, %2%").arg(c.width).arg(c.percent).toStdString());
        auto* cell = make<GoodAtCell>(c.width, 85);
        TeamGoodAtModel good;
        good.title = "地推业务推广";
        good.percentStr = c.percent;
        cell->setGoodsArray({good});
        QWidget* track = cell->findChild<QWidget*>("goodAtTrack");
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->geometry(), QRect(15, 2, c.width - 115, 16));
        QWidget* fill = track->findChild<QWidget*>("goodAtFill");
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->width(), c.fill);
        auto* share = fill->findChild<QLabel*>("goodAtShare");
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->text(), c.percent + "%");
        EXPECT_EQ(share->isVisibleTo(cell), c.textShown);
        EXPECT_EQ(share->geometry(), QRect(c.fill - 30, 0, 28, 16));
        EXPECT_EQ(cell->findChild<QLabel*>("goodAtName")->geometry(),
                  QRect(c.width - 85, 2, 70, 20));
    }
}

// Bars are built by the first non-empty list only. A later list replaces `goodsArray` but keeps
// the three tracks, and a cell first given an empty list never builds any bars.
TEST_F(TeamCellsTest, LaterShareListsChangeTheRecordsButNotTheBars) {
    auto* cell = make<GoodAtCell>(375, 141);
    QList<TeamGoodAtModel> goods(3);
    cell->setGoodsArray(goods);
    // Three bars give a detail view 76 high starting under the 50-point title area.
    EXPECT_EQ(cell->detailView()->geometry(), QRect(0, 50, 375, 76));
    cell->setGoodsArray(goods.mid(0, 1));
    EXPECT_EQ(cell->goodsArray().size(), 1);
    EXPECT_EQ(cell->findChildren<QWidget*>("goodAtTrack").size(), 3);

    auto* empty = make<GoodAtCell>(375, 57);
    empty->setGoodsArray({});
    ASSERT_NE(empty->detailView(), nullptr);
    empty->setGoodsArray(goods);
    EXPECT_TRUE(empty->findChildren<QWidget*>("goodAtTrack").isEmpty());
    // Heights: 57 with no bars and 141 with three, the same 141 the team page uses for its goods
    // row.
    EXPECT_EQ(GoodAtCell::heightForCount(0), 57);
    EXPECT_EQ(GoodAtCell::heightForCount(3), 141);
}

// A share list far longer than any team has (a broken or hostile answer) shows its first
// kMaxShares bars, so the team page stays light; the row is as high as the bars shown.
TEST_F(TeamCellsTest, AShareListFarTooLongShowsItsFirstBars) {
    // The cell is made as high as the capped number of bars.
    auto* cell = make<GoodAtCell>(375, GoodAtCell::heightForCount(GoodAtCell::kMaxShares));
    QList<TeamGoodAtModel> goods(20000);
    for (qsizetype i = 0; i < goods.size(); ++i) goods[i].title = QString::number(i);
    cell->setGoodsArray(goods);
    const auto names = cell->findChildren<QLabel*>("goodAtName");
    ASSERT_EQ(names.size(), GoodAtCell::kMaxShares);
    // Titles are their own indexes, so the last name being kMaxShares − 1 shows the bars kept are
    // the first ones, in order.
    EXPECT_EQ(names.last()->text(), QString::number(GoodAtCell::kMaxShares - 1));
    EXPECT_EQ(GoodAtCell::heightForCount(goods.size()),
              GoodAtCell::heightForCount(GoodAtCell::kMaxShares));
}
