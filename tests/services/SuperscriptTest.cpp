/*
 * Tests the badge that showSuperscript puts on a button and superscript finds again. Its text and
 * font follow the count, and it sits over the button's upper right corner as a sibling stacked
 * above it. It follows the button's moves, visibility, reparenting and deletion, and repeated
 * calls reuse one badge.
 */
#include <QLabel>
#include <QPushButton>

#include "platform/ViewTag.h"
#include "services/ButtonSuperscript.h"
#include "support/AppTest.h"

using buttonSuperscript::showSuperscript;
using buttonSuperscript::superscript;

namespace {
// A 30 x 30 message button at (200, 20) of a bar.
struct BarWithButton {
    // Declared before button, so bar exists when the button's initializer parents to it, and bar's
    // destruction deletes the button.
    QWidget bar;
    QPushButton* button = new QPushButton(&bar);
    BarWithButton() {
        bar.resize(375, 64);
        button->setGeometry(200, 20, 30, 30);
        bar.show();
    }
    int badgesOnBar() const { return bar.findChildren<QLabel*>("Superscript").size(); }
};
}  // namespace

class SuperscriptTest : public AppTest {};

TEST_F(SuperscriptTest, CountDecidesTextSizeAndVisibility) {
    // One digit uses 12 pixels and two digits 10; from 100 the text becomes three dots, zero is
    // hidden, and negatives keep their full text at 12 pixels.
    struct Case {
        qint64 count;
        QString text;
        int pixelSize;
        bool shown;
    } cases[] = {{0, "0", 12, false},     {5, "5", 12, true},     {9, "9", 12, true},
                 {10, "10", 10, true},    {42, "42", 10, true},   {99, "99", 10, true},
                 {100, "···", 10, true},  {250, "···", 10, true}, {-3, "-3", 12, true},
                 {-120, "-120", 12, true}};
    for (const Case& c : cases) {
        BarWithButton ui;
        showSuperscript(ui.button, c.count);
        QLabel* badge = superscript(ui.button);
        ASSERT_NE(badge, nullptr) << c.count;
        EXPECT_EQ(badge->text(), c.text) << c.count;
        EXPECT_EQ(badge->font().pixelSize(), c.pixelSize) << c.count;
        EXPECT_EQ(!badge->isHidden(), c.shown) << c.count;
        EXPECT_EQ(ViewTag::tag(badge), buttonSuperscript::kBadgeTag);
    }
}

TEST_F(SuperscriptTest, BadgeSitsOverTheUpperRightCornerAboveTheButton) {
    BarWithButton ui;
    showSuperscript(ui.button, 3);
    QLabel* badge = superscript(ui.button);
    ASSERT_NE(badge, nullptr);
    // (w - 6, -6, 16, 16) in the button's coordinates.
    EXPECT_EQ(QRect(badge->mapTo(&ui.bar, QPoint(0, 0)), badge->size()), QRect(224, 14, 16, 16));
    // A later place in the bar's child list means the badge is stacked over the button.
    EXPECT_GT(ui.bar.children().indexOf(badge), ui.bar.children().indexOf(ui.button));

    ui.button->setGeometry(100, 30, 40, 30);
    // Moving the button moves the badge: 100 + 40 - 6 = 134 and 30 - 6 = 24.
    EXPECT_EQ(badge->geometry(), QRect(134, 24, 16, 16));
    ui.button->raise();
    // Raising the button still leaves the badge above it.
    EXPECT_GT(ui.bar.children().indexOf(badge), ui.bar.children().indexOf(ui.button));
}

TEST_F(SuperscriptTest, RepeatedCallsLeaveOneBadgeAndItGoesWithTheButton) {
    BarWithButton ui;
    for (qint64 count : {1, 0, 42, 300, 7}) showSuperscript(ui.button, count);
    ui::processEvents();
    // Five calls, including a hidden zero and a dotted 300, leave one badge showing the last
    // count.
    EXPECT_EQ(ui.badgesOnBar(), 1);
    EXPECT_EQ(superscript(ui.button)->text(), "7");

    ui.button->hide();
    EXPECT_TRUE(superscript(ui.button)->isHidden());
    ui.button->show();
    EXPECT_FALSE(superscript(ui.button)->isHidden());

    delete ui.button;
    // Deleting the button takes its badge off the bar too.
    EXPECT_EQ(ui.badgesOnBar(), 0);
}

TEST_F(SuperscriptTest, ButtonWithoutParentCarriesTheBadgeAndTakesItAlong) {
    auto* button = new QPushButton();
    button->resize(30, 30);
    showSuperscript(button, 4);
    // With no parent the badge is the button's own child at (30 - 6, -6).
    EXPECT_EQ(superscript(button)->parentWidget(), button);
    EXPECT_EQ(superscript(button)->geometry(), QRect(24, -6, 16, 16));

    QWidget bar;
    bar.resize(375, 64);
    button->setParent(&bar);
    button->move(10, 20);
    bar.show();
    EXPECT_EQ(superscript(button)->parentWidget(), &bar);
    // Once the button is on the bar the badge moves there too: (10 + 30 - 6, 20 - 6) = (34, 14).
    EXPECT_EQ(superscript(button)->geometry(), QRect(34, 14, 16, 16));
    EXPECT_FALSE(superscript(button)->isHidden());
}
