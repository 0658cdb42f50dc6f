/*
 * Checks that each one-line name on the team screens is cut to fit its label with a trailing
 * ellipsis when too wide, and painted whole when it fits. The path goes from the "我的" tab through
 * the team list, a team's page with its member avatars, the member list, and the team search.
 * Canned back-end answers are registered before each screen opens, because each screen asks for
 * its data as it appears. Rows are reached through `cellAt`, which scrolls the row into place
 * before asking the table for its cell. Each label is then judged by `expectPaintedOnItsLine`,
 * which compares the label's stored text with what painting actually drew.
 */
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "account/SignedInTabs.h"
#include "platform/TableCell.h"
#include "platform/TableView.h"
#include "platform/TextField.h"
#include "shell/CustomNaviBar.h"
#include "support/PaintedTexts.h"
#include "teams/MembersCell.h"
#include "teams/SearchViewController.h"
#include "teams/TeamBaseInfoCell.h"
#include "teams/TeamDetailViewController.h"
#include "teams/TeamListCell.h"
#include "teams/TeamListViewController.h"
#include "teams/TeamMemberCell.h"
#include "teams/TeamMemeberViewController.h"

namespace {
// A nickname as long as the back end takes one: thirty wide characters.
const QString kLongestName = QStringLiteral("欧阳").repeated(15);
// Two wide characters, which every label in these screens can show whole; it is the case that must
// not be cut.
const QString kShortName = QStringLiteral("张伟");

// Builds one member record for the member-list answer. The phone is "139" followed by the user id
// zero-padded to eight digits, so 20001 gives "13900020001" and each id gets its own phone.
QJsonObject memberNamed(const QString& name, qint64 userId) {
    return {{"name", name},
            {"userId", userId},
            {"mobile", QString("139%1").arg(userId, 8, 10, QLatin1Char('0'))},
            {"headPortrait", ""},
            {"isInvitation", ""},
            {"roleName", "成员"}};
}

// The label paints `text` on its one line: whole when it fits, else its start ended with "…",
// all of it inside the label's contents.
void expectPaintedOnItsLine(QLabel* label, const QString& text, bool fits) {
    // The label keeps the full text and only painting cuts it, so `text()` must equal the whole
    // string while `painted::texts` reports the drawn pieces, joined here into one string.
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->objectName().toStdString());
    ASSERT_TRUE(ui::isShown(label));
    EXPECT_EQ(label->text(), text);
    const QString shown = painted::texts(label).join(QString());
    if (fits) {
        EXPECT_EQ(shown, text);
        return;
    }
    // A cut line must end with U+2026, the single-character ellipsis.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Requiring more than one character rules out a label that paints only the ellipsis.
    EXPECT_GT(shown.size(), 1) << shown.toStdString();
    // What precedes the ellipsis must be the start of the real text, not some middle part or an
    // altered text.
    EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
    // The painted string, ellipsis included, must fit inside the label's contents rectangle, so
    // nothing spills past the margins.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width())
        << shown.toStdString();
}
}  // namespace

// A signed-in worker on the "我的" tab, from which the team screens open.
class OneLineNamesTest : public SignedInTabsTest {
protected:
    // Scrolls the row to the middle without animation and lets events run, so the table has a
    // laid-out cell for that index before it is fetched. `qobject_cast` yields null when there is
    // no cell or the cell is another class, and callers assert on that.
    template <class Cell>
    static Cell* cellAt(TableView* table, int section, int row) {
        table->scrollToRowAtIndexPath(IndexPath{section, row}, TableView::ScrollPositionMiddle,
                                      false);
        ui::processEvents();
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    // Waits until the navigation top is a `Screen`. It then waits for the screen's requests to
    // finish and processes events, so the canned answer is already shown. On a timeout the
    // `EXPECT` fails and null is returned.
    template <class Screen>
    Screen* opened() {
        Screen* screen = nullptr;
        EXPECT_TRUE(ui::waitUntil([&] { return (screen = qobject_cast<Screen*>(top())); }));
        ui::waitForRequestsToFinish();
        ui::processEvents();
        return screen;
    }
    // "我的团队" opened from the "我的" tab.
    TeamListViewController* openMyTeams() {
        // The tab's table must exist before row 1 of section 0, the entry that opens the team
        // list, can be tapped.
        install();
        EXPECT_NE(my, nullptr);
        if (!my) return nullptr;
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
        return opened<TeamListViewController>();
    }
    // The team list and search answers share this entry. Its `compId` 301 and `userPhone` are what
    // the expected detail line "创建人:name(phone)/301" is built from.
    static QJsonObject teamEntry(const QString& creator) {
        return {{"compId", 301},       {"compName", "星火团队"},     {"headPortrait", ""},
                {"userName", creator}, {"userPhone", "13912345678"}, {"type", "1"}};
    }
};

// Every one-line name of the team screens that is too wide for its place ends with "…" inside
// it, on the road from "我的" to a team and its members; a short name shows whole.
TEST_F(OneLineNamesTest, ANameTooWideForItsPlaceEndsWithAnEllipsisInsideIt) {
    // All three answers are registered before anything opens, because the list, the team page and
    // the member list each request on their first show.
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{teamEntry(kLongestName)});
    backend->replyEnvelope("Comp/getCompInfo", 0, "",
                           QJsonObject{{"compName", "星火团队"},
                                       {"userName", kLongestName},
                                       {"userPhone", "13912345678"},
                                       {"createTime", "2016-08-12 09:30:00"},
                                       {"inviteCode", "INV301"},
                                       {"type", "1"},
                                       {"userCount", 2},
                                       {"userList", QJsonArray{QJsonObject{{"name", kLongestName}},
                                                               QJsonObject{{"name", kShortName}}}},
                                       {"totle", 0},
                                       {"sucCount", 0}});
    // `regUser` is the creator, shown alone in section 0 of the member screen. The same two
    // members follow in `userList`.
    backend->replyEnvelope("User/getCompUserList", 0, "",
                           QJsonObject{{"regUser", memberNamed(kLongestName, 20001)},
                                       {"userList", QJsonArray{memberNamed(kLongestName, 20001),
                                                               memberNamed(kShortName, 20002)}}});
    TeamListViewController* teams = openMyTeams();
    ASSERT_NE(teams, nullptr);
    auto* teamRow = cellAt<TeamListCell>(teams->teamListTableView(), 0, 0);
    ASSERT_NE(teamRow, nullptr);
    // With a thirty-character creator name, the creator line cannot fit the row, so it must be
    // cut.
    expectPaintedOnItsLine(teamRow->teamDetailLabel(),
                           QStringLiteral("创建人:%1(13912345678)/301").arg(kLongestName), false);

    ui::tapOnWindow(teamRow);
    auto* page = opened<TeamDetailViewController>();
    ASSERT_NE(page, nullptr);
    auto* header = cellAt<TeamBaseInfoCell>(page->tableView(), 0, 0);
    ASSERT_NE(header, nullptr);
    expectPaintedOnItsLine(header->createrLabel(), kLongestName + " 13912345678", false);
    auto* avatars = cellAt<MembersCell>(page->tableView(), 2, 0);
    ASSERT_NE(avatars, nullptr);
    // The avatar cell names each name label "memberName". Exactly two are expected, one per member
    // in `userList`.
    const QList<QLabel*> names = avatars->findChildren<QLabel*>("memberName");
    ASSERT_EQ(names.size(), 2);
    expectPaintedOnItsLine(names.value(0), kLongestName, false);
    expectPaintedOnItsLine(names.value(1), kShortName, true);

    ui::tapOnWindow(avatars);
    auto* members = opened<TeamMemeberViewController>();
    ASSERT_NE(members, nullptr);
    TableView* table = members->tableView();
    auto* creator = cellAt<TeamMemberCell>(table, 0, 0);
    ASSERT_NE(creator, nullptr);
    expectPaintedOnItsLine(creator->memberName(), kLongestName, false);
    bool shortShown = false;
    // Sections after the first hold the listed members. Whether a row should fit is taken from its
    // own label text, since either name may land in any row; `shortShown` then proves the short
    // name was actually reached.
    for (int section = 1; section < table->numberOfSections(); ++section) {
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            auto* cell = cellAt<TeamMemberCell>(table, section, row);
            if (!cell) continue;
            const bool fits = cell->memberName()->text() == kShortName;
            shortShown = shortShown || fits;
            expectPaintedOnItsLine(cell->memberName(), fits ? kShortName : kLongestName, fits);
        }
    }
    EXPECT_TRUE(shortShown);
}

// A search by the creator's phone marks it in the creator's line; a line too wide for the row
// still ends with "…" inside it (the mark on what shows of it), and a short one shows whole.
TEST_F(OneLineNamesTest, AMarkedCreatorsLineTooWideForTheSearchRowEndsWithAnEllipsis) {
    // An empty team list leaves the search results as the only team rows this test looks at.
    backend->replyEnvelope("Comp/getCompList", 0, "", QJsonArray{});
    TeamListViewController* teams = openMyTeams();
    ASSERT_NE(teams, nullptr);
    ui::tapOnWindow(teams->customNavBar()->findChild<QPushButton*>("searchButton"));
    SearchViewController* search = teams->searchController();
    ASSERT_NE(search, nullptr);
    // The search view slides in; its top reaching 0 means it is in place and ready for typing.
    ASSERT_TRUE(ui::waitUntil([&] { return search->view()->y() == 0; }));
    // The same search runs twice, once with a creator whose line overflows and once with one whose
    // line fits. The answer is re-registered at the start of each round.
    for (const QString& creator : {kLongestName, kShortName}) {
        SCOPED_TRACE(creator.toStdString());
        backend->replyEnvelope("Comp/searchComp", 0, "", QJsonArray{teamEntry(creator)});
        // Clearing first keeps the previous round's phone from being typed onto.
        search->searchBar()->clear();
        ui::type(search->searchBar(), "13912345678");
        QTest::keyClick(search->searchBar(), Qt::Key_Return);
        // Waiting for this round's creator in `dataArray` keeps the row from being read while it
        // still shows the previous round's result.
        ASSERT_TRUE(ui::waitUntil([&] {
            return search->dataArray().size() == 1 && search->dataArray().at(0).userName == creator;
        }));
        ui::processEvents();
        auto* row = cellAt<TeamListCell>(search->searchResultTable(), 0, 0);
        ASSERT_NE(row, nullptr);
        QLabel* line = row->teamDetailLabel();
        ASSERT_TRUE(ui::isShown(line));
        // The match is marked with an HTML span, so the label holds rich text, while the painted
        // pieces are compared with the plain line.
        EXPECT_EQ(line->textFormat(), Qt::RichText);
        const QString whole = QStringLiteral("创建人:%1(13912345678)/301").arg(creator);
        const QString shown = painted::texts(line).join(QString());
        if (creator == kShortName) {
            EXPECT_EQ(shown, whole);
            // The matched phone sits inside a red span in the label's stored text.
            EXPECT_TRUE(line->text().contains("<span style=\"color:#F91628\">13912345678</span>"));
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
        // More than ten painted characters means at least ten characters of the line survive ahead
        // of the ellipsis, so the marking does not shrink what is shown.
        EXPECT_GT(shown.size(), 10) << shown.toStdString();
        EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width())
            << shown.toStdString();
    }
}
