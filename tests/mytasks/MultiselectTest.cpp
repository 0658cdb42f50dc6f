/*
 * Tests the Multiselect choice panel: its size and place over a dimmed window, how row taps change
 * the choice in single and multiple mode, what the callback reports and with which tag, and how
 * the mask and settings made after creation behave. Panels are made in holder and, as the tests
 * show, sit on the window while shown and return to holder once closed. open wires the callback to
 * report, and tapRow, checked and onWindow read the panel as a user sees it.
 */
#include <QLabel>
#include <QPushButton>

#include "FormTestSupport.h"
#include "mytasks/Multiselect.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/TableViewCell.h"
#include "support/AppTest.h"
#include "support/Corners.h"

namespace {
// Filled by the panel's callback: how often it ran, the indexes it gave and the tag of the button.
struct ChoiceReport {
    int calls = 0;
    QList<qint64> indexes;
    qint64 tag = 0;
};

class MultiselectTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        holder = new QWidget(window);
        holder->setGeometry(window->rect());
        holder->show();
    }
    Multiselect* open(const QStringList& titles, bool multiple, const QList<qint64>& current,
                      bool withCallBack = true) {
        // Each call makes a new panel; the tests delete the old one themselves.
        panel = new Multiselect(QRect(0, 0, 295, 200), titles, multiple, current, holder);
        panel->appearance().setRadius(5);
        if (withCallBack)
            panel->appearance().setMultiselectCallBack([this](QList<qint64>& chosen, qint64 tag) {
                ++report.calls;
                report.indexes = chosen;
                report.tag = tag;
            });
        panel->show();
        return panel;
    }
    // Taps row `row` of the list where it shows on the window.
    void tapRow(int row) {
        TableView* table = panel->selectTable();
        // A point row*kRowHeight+20 into the table, mapped to window coordinates, so the tap
        // reaches the row through the window as a finger's would.
        const QPoint inTable(100, row * Multiselect::kRowHeight + 20);
        tapWindowAt(window, table->viewport()->mapTo(window, inTable));
    }
    bool checked(int row) {
        auto* cell = static_cast<TableViewCell*>(
            panel->selectTable()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
        // A row counts as checked when its button shows the "evaluation_selected" image.
        return cell && cell->selectBt()->pixmap().toImage() ==
                           AppImages::imageNamed("evaluation_selected").toImage();
    }
    bool onWindow() const { return panel && panel->parentWidget() == window && panel->isVisible(); }

    Window* window = nullptr;
    QWidget* holder = nullptr;
    Multiselect* panel = nullptr;
    ChoiceReport report;
};

// Height is 80 plus 40 per option, capped at four: 0 gives 80, 1 gives 120 and 4 gives 240, while
// 5 and 12 stay at 240 and scroll. Centred, a 240 panel sits at x (375-295)/2 = 40, y (667-240)/2
// = 213, and cancel takes 147, half of 295 rounded down.
TEST_F(MultiselectTest, PanelHeightFollowsTheNumberOfOptionsAndItIsCentredOverADimmedWindow) {
    const struct {
        int options;
        int height;
    } cases[] = {{0, 80}, {1, 120}, {4, 240}, {5, 240}, {12, 240}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        QStringList titles;
        for (int i = 0; i < c.options; ++i) titles << QString("选项%1").arg(i);
        open(titles, false, {});
        ASSERT_TRUE(onWindow());
        EXPECT_EQ(panel->geometry(), QRect((375 - 295) / 2, (667 - c.height) / 2, 295, c.height));
        EXPECT_EQ(panel->headerView()->text(), "请选择");
        EXPECT_EQ(panel->headerView()->geometry(), QRect(0, 0, 295, 40));
        EXPECT_EQ(panel->selectTable()->geometry(), QRect(0, 40, 295, c.height - 80));
        EXPECT_EQ(panel->cancelBtn()->text(), "取消");
        EXPECT_EQ(panel->cancelBtn()->geometry(), QRect(0, c.height - 40, 147, 40));
        EXPECT_EQ(panel->commitBtn()->text(), "确定");
        EXPECT_EQ(panel->maskView()->parentWidget(), window);
        EXPECT_EQ(panel->maskView()->geometry(), window->rect());
        EXPECT_EQ(panel->selectTable()->numberOfRowsInSection(0), c.options);
        // The first four rows fit; more scroll inside the panel.
        EXPECT_EQ(panel->selectTable()->maximumContentOffset().y() > 0, c.options > 4);
        tapThroughWindow(panel->cancelBtn());
        EXPECT_FALSE(onWindow());
        EXPECT_FALSE(panel->maskView()->isVisible());
        // Freed each round, since open makes a new panel.
        delete panel;
    }
}

// Commit reports with tag 10000 and cancel with 9999. Multiple mode appends in tap order, so a
// start of {1} with taps 3 and 0 gives {1, 3, 0}, and tapping 1 again takes it out, leaving {3,
// 0}; single mode moves the check or, on a second tap of the same row, clears it.
TEST_F(MultiselectTest, TappedRowsAreReportedInChoosingOrderWithTheTappedButtonsTag) {
    const QStringList titles{"甲", "乙", "丙", "丁", "戊"};
    const struct {
        const char* name;
        bool multiple;
        QList<qint64> start;
        QList<int> taps;
        bool commit;
        QList<qint64> reported;
    } cases[] = {
        {"single moves the check", false, {2}, {0}, true, {0}},
        {"single can be emptied", false, {2}, {0, 0}, true, {}},
        {"multiple keeps the order of choosing", true, {1}, {3, 0}, true, {1, 3, 0}},
        {"a second tap takes a row out", true, {1}, {3, 0, 1}, true, {3, 0}},
        {"cancel reports the changed choice", true, {}, {3, 2}, false, {3, 2}},
        {"nothing tapped reports the start", false, {3}, {}, true, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report = {};
        open(titles, c.multiple, c.start);
        for (int row : c.taps) tapRow(row);
        // Checks only the first four rows, the ones that fit without scrolling.
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(checked(row), c.reported.contains(row)) << "row " << row;
        EXPECT_EQ(report.calls, 0) << "nothing is reported before a button";
        tapThroughWindow(c.commit ? panel->commitBtn() : panel->cancelBtn());
        EXPECT_EQ(report.calls, 1);
        EXPECT_EQ(indexes(report.indexes), indexes(c.reported));
        EXPECT_EQ(report.tag, c.commit ? 10000 : 9999);
        EXPECT_FALSE(onWindow());
        delete panel;
    }
}

TEST_F(MultiselectTest, TheMaskSwallowsTapsAndAPanelWithoutResultBlockOnlyCloses) {
    QPushButton behind("behind", holder);
    // Lies under the panel's mask; the tap at y 630 falls inside it.
    behind.setGeometry(0, 600, 375, 60);
    behind.show();
    int behindTaps = 0;
    QObject::connect(&behind, &QPushButton::clicked, [&] { ++behindTaps; });

    // No callback is set, so commit can only close the panel.
    open({"甲", "乙"}, false, {}, false);
    tapWindowAt(window, QPoint(187, 630));
    EXPECT_EQ(behindTaps, 0);
    EXPECT_TRUE(onWindow()) << "a tap on the mask neither closes nor reports";
    tapThroughWindow(panel->commitBtn());
    EXPECT_FALSE(onWindow());
    EXPECT_EQ(panel->parentWidget(), holder) << "back with the view that made it";
    tapWindowAt(window, QPoint(187, 630));
    EXPECT_EQ(behindTaps, 1);
}

TEST_F(MultiselectTest, SettingsChangedAfterCreationTakeEffectWhenShown) {
    panel = new Multiselect(QRect(0, 0, 295, 200), {"甲"}, false, {}, holder);
    panel->appearance().setHeaderText("选择门店");
    panel->appearance().setRadius(5);
    panel->show();
    EXPECT_EQ(panel->headerView()->text(), "选择门店");
    // Reads the panel's corners for a radius of 5 against the two given colours; smooth() must
    // hold for the rounding to count as clipping the panel.
    const corners::Reading rounded = corners::read(panel, 5, {QColor("#FF7403"), Qt::white});
    EXPECT_TRUE(rounded.smooth()) << "rounded corners clip the panel: " << rounded.text();
}
}  // namespace
