/*
 * Tests for the task row cell of the market's home list, for the empty-list cell and for the task
 * model they read. Each cell test sets a screen width, gives the cell a city list and then a model
 * built from a JSON task, and then reads back its labels, sizes and colours. The cases pin the
 * progress maths (share taken, fill width and a capped count text), the city and category tags,
 * the commission text, and how a reused cell drops the previous task. The model tests pin how
 * loose JSON members turn into numbers and texts, and how those are copied into the detail
 * screen's header model.
 */
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <limits>

#include "HomeOrderFixtures.h"
#include "kits/ImageLoader.h"
#include "market/EmptySkuCell.h"
#include "market/HomeOrderCell.h"
#include "market/HomeOrderModel.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "services/AppImages.h"
#include "services/ColorHex.h"
#include "support/AppTest.h"
#include "taskdetail/OrderHeaderModel.h"

using homeFixtures::cities;
using homeFixtures::city;
using homeFixtures::labelsOf;
using homeFixtures::png;
using homeFixtures::shownColour;
using homeFixtures::task;
using homeFixtures::textsOf;

// Fixture whose helper builds a fresh cell per case, so no case sees another's layout or labels.
class HomeOrderCellTest : public AppTest {
protected:
    // A cell of a screen of `width` points showing `task`.
    std::unique_ptr<HomeOrderCell> cellFor(const QJsonObject& task, int width = 375,
                                           const QList<WorkCityModel>& list = cities()) {
        // The screen size is set before the cell is built and before it gets a model, so every
        // layout step sees this width; the height stays at 667.
        Screen::setSize(QSize(width, 667));
        auto cell = std::make_unique<HomeOrderCell>();
        // The city list goes in before the model, so the tags built from the model can look up
        // names for the city codes.
        cell->setCityArray(list);
        cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(task));
        return cell;
    }
    // Texts of the visible tag labels in the flag row, read left to right.
    static QStringList tags(const HomeOrderCell& cell) {
        return textsOf(labelsOf(cell.flagView()));
    }
};

// The percent is the share of copies already taken, (total - open) / total, rounded down: 150 open
// of 200 gives 25%, and 99 open of 100 gives 1%. The count text caps at 9999+, and bad totals fall
// back to 0% with the bar at its floor.
TEST_F(HomeOrderCellTest, ProgressBarPercentageAndOpenCopiesFollowTheCounts) {
    struct Case {
        int width;
        QJsonValue total, open;
        QString percent, countText;
        qreal fill;
    };
    // The track is the screen width less 123: 252 at 375, 197 at 320 and 291 at 414. The fill is
    // share times track, but the cases never let it fall below a floor (28 at 375, 25 at 414).
    // Texts are parsed from their leading digits, so "50abc" of "200" gives 150 taken, 75%, and a
    // fill of 189. A negative open count counts as 0 open and gives a full bar; more open than
    // total gives 0% while still showing the open count.
    const Case cases[] = {
        {375, 200, 150, "25%", "剩余150张", 0.25 * 252},
        {320, 200, 150, "25%", "剩余150张", 49.25},
        {375, 100, 99, "1%", "剩余99张", 28},
        {414, 100, 99, "1%", "剩余99张", 25},
        {375, 100, 100, "0%", "剩余100张", 28},
        {375, 20000, 12000, "40%", "剩余9999+张", 0.4f * 252},
        {375, 20000, 9999, "50%", "剩余9999张", qreal(float(10001) / 20000 * 252)},
        // No copies at all, or counts the back end got wrong, keep the bar on its track.
        {375, 0, 0, "0%", "剩余0张", 28},
        {375, QJsonValue(), QJsonValue(), "0%", "剩余0张", 28},
        {375, -10, 0, "0%", "剩余0张", 28},
        {375, 100, -5, "100%", "剩余0张", 252},
        {375, 100, 150, "0%", "剩余150张", 28},
        {375, "200", "50abc", "75%", "剩余50张", 0.75 * 252},
    };
    for (const Case& c : cases) {
        // Labels each case with its open count, total and width, so a failure names the row of the
        // table.
        SCOPED_TRACE(QString("%1 of %2 at %3")
                         .arg(c.open.toVariant().toString(), c.total.toVariant().toString())
                         .arg(c.width)
                         .toStdString());
        QJsonObject data = task("x");
        // The model reads the total from "totlecount" and the open copies from "count", spelled as
        // the back end sends them.
        data["totlecount"] = c.total;
        data["count"] = c.open;
        auto cell = cellFor(data, c.width);
        EXPECT_EQ(cell->presentLabel()->text(), c.percent);
        EXPECT_EQ(cell->countLabel()->text(), c.countText);
        // subProWidth is the exact fill, and the fill view's width is that value rounded, so both
        // are checked.
        EXPECT_NEAR(cell->subProWidth(), c.fill, 0.01);
        EXPECT_EQ(cell->proSubView()->width(), qRound(c.fill));
        // The track width depends only on the screen width, not on the counts.
        EXPECT_EQ(cell->progressView()->width(), c.width - 123);
    }
}

// Counts at, past or far outside the 64-bit range must still give a percent text and a fill inside
// the track at 375 points, from the floor of 28 up to the full 252.
TEST_F(HomeOrderCellTest, CountsAtAndBeyondTheLimitsOfNumbersNeverOverflow) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    const QJsonValue e18 = qint64(1000000000000000000);
    struct Case {
        QJsonValue total, open;
        QString percent, countText;
    };
    // The cases mix integers at the qint64 limits, decimal strings longer than 64 bits and doubles
    // such as 1e300. Any open count above 9999 shows 9999+, and a count that cannot fit still
    // falls into 0% or 100%.
    const Case cases[] = {
        {e18, 0, "100%", "剩余0张"},
        {e18, qint64(500000000000000000), "50%", "剩余9999+张"},
        {e18, e18, "0%", "剩余9999+张"},
        {max, 0, "100%", "剩余0张"},
        {max, max - 1, "0%", "剩余9999+张"},
        {max, min, "100%", "剩余0张"},
        {1, min, "100%", "剩余0张"},
        {min, max, "0%", "剩余9999+张"},
        {100, max, "0%", "剩余9999+张"},
        {"99999999999999999999", "1", "99%", "剩余1张"},
        {"-99999999999999999999", "99999999999999999999", "0%", "剩余9999+张"},
        {1.8446744073709552e19, 1e300, "0%", "剩余9999+张"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 of %2")
                         .arg(c.open.toVariant().toString(), c.total.toVariant().toString())
                         .toStdString());
        QJsonObject data = task("x");
        data["totlecount"] = c.total;
        data["count"] = c.open;
        auto cell = cellFor(data);
        EXPECT_EQ(cell->presentLabel()->text(), c.percent);
        EXPECT_EQ(cell->countLabel()->text(), c.countText);
        // Only the bounds are checked here, since the exact fill of such huge ratios is not
        // pinned.
        EXPECT_GE(cell->subProWidth(), 28);
        EXPECT_LE(cell->subProWidth(), 252);
    }
}

// The city tags come from the codes in arealist and cities, named through the city list and
// followed by one tag for the category name. The saved current city changes which cities are
// shown.
TEST_F(HomeOrderCellTest, TagsShowTheTaskCitiesThenItsCategory) {
    struct Case {
        QString arealist, cities, current;
        QStringList expected;
        QList<WorkCityModel> list;
    };
    // Cases: arealist "0" gives the one whole-country tag; with the current city 289 among the
    // task's cities only that city is shown; codes missing from the list, or an empty list, add no
    // tag. The fixture's name for 321 is longer than the tag the case expects.
    const Case cases[] = {
        {"0", "131,289", "131", {"全国", "地推"}, cities()},
        {"131,289", "289,131,340", "340", {"北京市", "上海市", "地推"}, cities()},
        {"131,289", "289,131,340", "289", {"上海市", "地推"}, cities()},
        {"131,289", "289", "0", {"上海市", "地推"}, cities()},
        // Codes the city list does not know get no tag and no space.
        {"131,999,289", "131,999,289", "0", {"北京市", "上海市", "地推"}, cities()},
        {"131,289", "131,289", "0", {"地推"}, {}},
        {"0", "131", "0", {"全国", "地推"}, {}},
        {"321", "321", "0", {"呼和浩特", "地推"}, cities()},
        {"", "", "0", {"地推"}, cities()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arealist + " / " + c.cities + " in " + c.current).toStdString());
        // The current city is read from the user defaults under "CityID", so each case sets it
        // before the cell is built.
        UserDefaults::standardUserDefaults().setObject(c.current, "CityID");
        QJsonObject data = task("x");
        data["arealist"] = c.arealist;
        data["cities"] = c.cities;
        auto cell = cellFor(data, 375, c.list);
        EXPECT_EQ(tags(*cell), c.expected);
    }
}

// Each tag is 20 high and as wide as its text plus 10; tags start 6 apart, so the 45-wide first
// tag puts the second at 45 + 6 = 51.
TEST_F(HomeOrderCellTest, TagsAreMeasuredAndSpacedAndTheCategoryIsNeverShortened) {
    UserDefaults::standardUserDefaults().setObject("0", "CityID");
    QJsonObject data = task("x");
    data["arealist"] = "0";
    auto whole = cellFor(data);
    QList<QLabel*> labels = labelsOf(whole->flagView());
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->geometry(), QRect(0, 0, 45, 20));
    EXPECT_EQ(labels[1]->x(), 51);

    // A category name far longer than the row, to show it is wrapped rather than cut or dropped.
    const QString longSku = QString("超长的业务分类名称").repeated(3);
    data["arealist"] = "131,321";
    data["cities"] = "131,321";
    data["skuname"] = longSku;
    auto cell = cellFor(data);
    labels = labelsOf(cell->flagView());
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[1]->text(), "呼和浩特");
    EXPECT_EQ(labels[2]->text(), longSku);
    const QFontMetrics metrics(labels[0]->font());
    EXPECT_EQ(labels[0]->font().pixelSize(), 11);
    // The first tag's width is the advance of its text in the 11-pixel tag font plus 10 of
    // padding.
    EXPECT_EQ(labels[0]->geometry(), QRect(0, 0, metrics.horizontalAdvance("北京市") + 10, 20));
    // geometry().right() + 1 is x + width, so each tag starts exactly 6 points after the one
    // before ends.
    EXPECT_EQ(labels[1]->x(), labels[0]->geometry().right() + 1 + 6);
    EXPECT_EQ(labels[2]->x(), labels[1]->geometry().right() + 1 + 6);
    // A category measured within 200 points wraps there instead of growing without end.
    EXPECT_LE(labels[2]->width(), 210);
    // Every tag label centres its text inside its padded box.
    for (QLabel* label : labels) EXPECT_EQ(label->alignment(), Qt::AlignCenter);
}

// With a unit the commission is rich text: the amount in orange at 16 pixels, then "/" and the
// unit in grey at 12 pixels.
TEST_F(HomeOrderCellTest, CommissionShowsItsUnitInGreyAndSmaller) {
    auto cell = cellFor(task("x"));
    QLabel* money = cell->MoneyLabel();
    EXPECT_EQ(money->palette().color(QPalette::WindowText),
              colorHex::colorWithHexString("#FF7403"));
    EXPECT_EQ(money->font().pixelSize(), 16);
    QTextDocument doc;
    doc.setHtml(money->text());
    EXPECT_EQ(doc.toPlainText(), "5.00/单");
    QStringList grey;
    // Walks the fragments of the first text block and collects every grey one; only the "/unit"
    // part may be grey, and at 12 pixels.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().foreground().color() == colorHex::colorWithHexString("#545454")) {
            grey.append(fragment.text());
            EXPECT_EQ(fragment.charFormat().font().pixelSize(), 12);
        }
    }
    EXPECT_EQ(grey, QStringList{"/单"});

    struct Case {
        QJsonValue commdesc, unit;
        QString shown;
    };
    // Without a unit the label switches to plain text: the amount alone, "--" when the amount is
    // null or empty, and markup in the amount shown as typed.
    const Case plain[] = {{"5.00", "", "5.00"},
                          {QJsonValue(), "", "--"},
                          {"", QJsonValue(), "--"},
                          {"<b>9</b>", "", "<b>9</b>"}};
    for (const Case& c : plain) {
        QJsonObject data = task("x");
        data["commdesc"] = c.commdesc;
        data["unit"] = c.unit;
        // The same cell is given each model in turn, so these cases also check that the plain form
        // replaces the rich one.
        cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(data));
        EXPECT_EQ(cell->MoneyLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(cell->MoneyLabel()->text(), c.shown);
    }
    // Markup in the texts of the back end is shown as text, never rendered.
    QJsonObject data = task("<img src=x>");
    data["commdesc"] = "<i>3</i>";
    // In the rich form the amount is escaped, so parsing the HTML gives back the literal tags and
    // not an italic 3.
    cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(data));
    doc.setHtml(cell->MoneyLabel()->text());
    EXPECT_EQ(doc.toPlainText(), "<i>3</i>/单");
    EXPECT_EQ(cell->pnameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(cell->pnameLabel()->text(), "<img src=x>");
}

// Reads the plain texts, fonts and colours of a filled row, then gives it a model whose members
// are all odd.
TEST_F(HomeOrderCellTest, TextsDatesAndStyling) {
    auto cell = cellFor(task("扫码推广"));
    EXPECT_EQ(cell->pnameLabel()->text(), "扫码推广");
    // Dashes in both dates become dots, and the two dates are joined by a hyphen.
    EXPECT_EQ(cell->dateLabel()->text(), "2017.03.01-2017.04.30");
    EXPECT_EQ(cell->teamNameLabel()->text(), "星火团队");
    EXPECT_EQ(cell->countLabel()->font().pixelSize(), 12);
    EXPECT_EQ(cell->dateLabel()->palette().color(QPalette::WindowText),
              colorHex::colorWithHexString("#545454"));
    EXPECT_EQ(cell->pnameLabel()->palette().color(QPalette::WindowText),
              colorHex::colorWithHexString("#323232"));
    EXPECT_EQ(cell->sepLineHeight(), 1);
    EXPECT_EQ(cell->sepLine()->height(), 1);
    // The cell draws no selection highlight when tapped.
    EXPECT_EQ(cell->selectionStyle(), TableCell::SelectionStyleNone);

    // Missing, null and absurd values are shown as they are or left empty.
    QJsonObject odd{{"pname", QString(5000, QChar(0x4EFB))},
                    {"starttime", QJsonValue()},
                    {"endtime", 20170430},
                    {"compname", QJsonArray{1}},
                    {"skuname", QJsonValue()},
                    {"arealist", QJsonObject{}}};
    // The odd model reuses the same cell, so every label must be refilled, not left from the first
    // task.
    cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(odd));
    EXPECT_EQ(cell->pnameLabel()->text().size(), 5000);
    // A null start time becomes empty and a numeric end time shows as its digits, giving a leading
    // hyphen.
    EXPECT_EQ(cell->dateLabel()->text(), "-20170430");
    EXPECT_EQ(cell->teamNameLabel()->text(), "");
    // A null category still leaves one empty tag, and an arealist object adds no city tag.
    EXPECT_EQ(tags(*cell), QStringList{""});
    EXPECT_EQ(cell->MoneyLabel()->text(), "--");
}

// A cell given a second task must show only that task, reusing the labels it already made.
TEST_F(HomeOrderCellTest, AReusedCellKeepsNothingOfItsFormerTask) {
    UserDefaults::standardUserDefaults().setObject("0", "CityID");
    QJsonObject first = task("甲");
    first["arealist"] = "131,289";
    first["cities"] = "131,289";
    auto cell = cellFor(first);
    ASSERT_EQ(tags(*cell).size(), 3);
    const QList<QLabel*> firstLabels = labelsOf(cell->flagView());
    // 10 open of 10 means nothing has been taken yet, hence 0%.
    QJsonObject second = task("乙", 10, 10);
    second["arealist"] = "0";
    second["skuname"] = "问卷";
    // An empty unit makes the commission plain text, so the label holds just "8".
    second["unit"] = "";
    second["commdesc"] = "8";
    cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(second));
    EXPECT_EQ(tags(*cell), (QStringList{"全国", "问卷"}));
    EXPECT_EQ(cell->pnameLabel()->text(), "乙");
    EXPECT_EQ(cell->MoneyLabel()->text(), "8");
    EXPECT_EQ(cell->presentLabel()->text(), "0%");
    EXPECT_EQ(cell->orderModel().pname, "乙");
    // The tag labels are the former task's, reused; none was made or left showing.
    const auto made =
        cell->flagView()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Three direct label children remain: the two that are shown and one spare, hidden rather than
    // deleted.
    EXPECT_EQ(made.size(), 3);
    for (QLabel* label : labelsOf(cell->flagView())) EXPECT_TRUE(firstLabels.contains(label));
    // Going back to the three-tag task shows the spare again instead of making a new label.
    cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(first));
    EXPECT_EQ(tags(*cell).size(), 3);
    EXPECT_EQ(labelsOf(cell->flagView()).size(), 3);
}

// The team picture shows the loaded image, or the placeholder when a task has none, even if an
// earlier download finishes late.
TEST_F(HomeOrderCellTest, TeamPictureLoadsOrShowsThePlaceholder) {
    // The placeholder's colour is sampled at (20, 20) of the named image, so it can be compared
    // with the label's centre pixel.
    const QColor placeholder =
        AppImages::imageNamed("team_DefaultAvatar").toImage().pixelColor(20, 20);
    backend->route("/images/team.png", [](const backend::Request&) { return png(Qt::blue); });
    // The red picture is answered after 300 ms, long enough to change the model before it arrives.
    backend->route("/images/slow.png", [](const backend::Request&) { return png(Qt::red, 300); });
    QJsonObject data = task("x");
    data["headportrait"] = backend->baseUrl() + "images/team.png";
    auto cell = cellFor(data);
    ASSERT_TRUE(ui::waitUntil([&] { return shownColour(cell->teamIcon()) == QColor(Qt::blue); }));

    // The slow picture of a former task must not land on the next task without a picture.
    data["headportrait"] = backend->baseUrl() + "images/slow.png";
    // Asks for the slow picture and then at once clears it with a task that has no picture.
    cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(data));
    data["headportrait"] = QJsonValue();
    cell->setOrderModel(HomeOrderModel::homeOrderModelWithDictionary(data));
    EXPECT_EQ(shownColour(cell->teamIcon()), placeholder);
    const QUrl slow(backend->baseUrl() + "images/slow.png");
    // Waits until the slow picture is in the memory cache and then runs pending events, so a late
    // delivery to this cell would already have been applied.
    ASSERT_TRUE(ui::waitUntil([&] { return !ImageLoader::shared().memoryImage(slow).isNull(); }));
    ui::processEvents();
    EXPECT_EQ(shownColour(cell->teamIcon()), placeholder);
}

// With duplicate codes the name of the last matching city wins; an unknown code, or an emptied
// list, gives an empty name.
TEST_F(HomeOrderCellTest, CityNamesComeFromTheLastEqualCity) {
    auto cell =
        cellFor(task("x"), 375, {city("131", "北京"), city("131", "北京市"), city("", "空")});
    EXPECT_EQ(cell->cityNameForID("131"), "北京市");
    EXPECT_EQ(cell->cityNameForID("999"), "");
    cell->setCityArray({});
    EXPECT_EQ(cell->cityNameForID("131"), "");
}

// Members of the wrong JSON type become a value rather than a failure: "12abc" gives 12, 1.9 gives
// 1, null gives 0, true gives 1, an array gives 0, the number 5 gives "5", and an object gives an
// empty text. Keys the model lacks are ignored.
TEST(HomeOrderModelTest, MembersOfAnyTypeFillTheModelWithoutHarm) {
    const QJsonObject odd{{"count", "12abc"},      {"totlecount", 1.9},
                          {"pid", QJsonValue()},   {"cpid", true},
                          {"limit", QJsonArray{}}, {"pname", 5},
                          {"unit", QJsonValue()},  {"compname", QJsonObject{}},
                          {"unknown", 1},          {"Title", "标题"},
                          {"Col3", "三"}};
    const HomeOrderModel model = HomeOrderModel::homeOrderModelWithDictionary(odd);
    EXPECT_EQ(model.count, 12);
    EXPECT_EQ(model.totlecount, 1);
    EXPECT_EQ(model.pid, 0);
    EXPECT_EQ(model.cpid, 1);
    EXPECT_EQ(model.limit, 0);
    EXPECT_EQ(model.pname, "5");
    EXPECT_TRUE(model.unit.isEmpty());
    EXPECT_TRUE(model.compname.isEmpty());
    EXPECT_EQ(model.Title, "标题");
    EXPECT_EQ(model.Col3, "三");
}

// The fixture task with 200 copies and 12 open is copied into the header model; numbers become
// decimal texts and texts are copied as they are.
TEST(HomeOrderModelTest, CopyIntoTheDetailModelTurnsNumbersIntoText) {
    const HomeOrderModel model =
        HomeOrderModel::homeOrderModelWithDictionary(task("扫码", 200, 12));
    OrderHeaderModel header;
    // A member the list model does not carry is set beforehand to show that filling leaves it
    // untouched.
    header.deadLine = "kept";
    model.fillOrderHeaderModel(header);
    EXPECT_EQ(header.count, "12");
    EXPECT_EQ(header.totlecount, "200");
    EXPECT_EQ(header.limit, "3");
    EXPECT_EQ(header.cpid, "70");
    EXPECT_EQ(header.havegrid, "1");
    EXPECT_EQ(header.pid, "7");
    EXPECT_EQ(header.inside, "1");
    EXPECT_EQ(header.pcompid, "700");
    EXPECT_EQ(header.isStop, "0");
    EXPECT_EQ(header.pname, "扫码");
    EXPECT_EQ(header.skuname, "地推");
    EXPECT_EQ(header.commdesc, "5.00");
    EXPECT_EQ(header.starttime, "2017-03-01");
    EXPECT_EQ(header.endtime, "2017-04-30");
    EXPECT_EQ(header.cities, "131,289");
    EXPECT_EQ(header.arealist, "131");
    EXPECT_EQ(header.compname, "星火团队");
    EXPECT_EQ(header.unit, "单");
    EXPECT_EQ(header.headportrait, "");
    EXPECT_EQ(header.deadLine, "kept");
    EXPECT_TRUE(header.orderID.isNull());
    EXPECT_EQ(header.orderType, 0);
}

// The empty cell's sizes follow the screen: the picture side is 0.24 of the width (76.8 at 320),
// its top is half the height less 207 (33 at 480), and the button is a third of the width wide and
// 35 high at 320 wide, else 40.
TEST_F(HomeOrderCellTest, EmptyCellPlacesItsPictureAndHidesItsButton) {
    struct Case {
        QSize screen;
        qreal imageY, side, buttonW, buttonH;
    };
    const Case cases[] = {{{320, 480}, 33, 76.8, 320 / 3.0, 35},
                          {{375, 667}, 126.5, 90, 125, 40},
                          {{414, 736}, 161, 99.36, 138, 40}};
    for (const Case& c : cases) {
        Screen::setSize(c.screen);
        EmptySkuCell cell;
        EXPECT_DOUBLE_EQ(cell.imageY(), c.imageY);
        EXPECT_DOUBLE_EQ(cell.imageW(), c.side);
        EXPECT_DOUBLE_EQ(cell.imageH(), c.side);
        EXPECT_DOUBLE_EQ(cell.recomBtnW(), c.buttonW);
        EXPECT_DOUBLE_EQ(cell.recomBtnH(), c.buttonH);
        EXPECT_TRUE(cell.recommendBtn()->isHidden());
        // The cell is sized and shown so its layout runs before the picture's frame is read; the
        // picture is centred across the width.
        cell.resize(c.screen.width(), 400);
        cell.show();
        EXPECT_EQ(cell.topImageView()->geometry(),
                  QRectF((c.screen.width() - c.side) / 2, c.imageY, c.side, c.side).toRect());
        QTextDocument doc;
        doc.setHtml(cell.messageLabel()->text());
        EXPECT_EQ(doc.toPlainText(), "暂无任务");
        // The message is one centred paragraph with a line height of 8.
        EXPECT_EQ(doc.begin().blockFormat().lineHeight(), 8);
        EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
    }
}
