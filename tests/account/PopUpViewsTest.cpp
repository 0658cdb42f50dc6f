/*
 * Tests two pop-up views on a test window. The first is the sex picker panel: it centres itself
 * over a dimming mask, marks the chosen row with a check image, and reports through a callback
 * when its buttons close it. The second is the four-digit picture code view, whose code and digit
 * placement are random. chosenRows reads the picker's state only from which row's button shows the
 * selected image.
 */
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "account/KRAuthCodeView.h"
#include "account/SexPicker.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/TableViewCell.h"
#include "support/AppTest.h"

namespace {
// Records how many times the picker callback fired, with the last sex and tag.
struct SexResult {
    int calls = 0;
    QString sex;
    qint64 tag = 0;
};

QImage imageOf(const QLabel* label) {
    return label->pixmap().toImage();
}

class SexPickerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        // The picker's parent is a plain holder, so the tests can show that it moves itself onto
        // the window.
        holder = new QWidget(window);
    }

    SexPicker* make(const QString& current, SexResult* result) {
        auto* picker = new SexPicker(QRect(0, 0, 300, 500), current, holder);
        // A null result leaves the callback unset.
        if (result)
            picker->appearance().setSexResultCallBack([result](const QString& sex, qint64 tag) {
                ++result->calls;
                result->sex = sex;
                result->tag = tag;
            });
        picker->show();
        return picker;
    }

    // The rows whose check image is the chosen one.
    static QStringList chosenRows(SexPicker* picker) {
        QStringList chosen;
        const QImage selected = AppImages::imageNamed("evaluation_selected").toImage();
        for (int row = 0; row < 2; ++row) {
            auto* cell = static_cast<TableViewCell*>(
                picker->sexPicker()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
            if (cell && imageOf(cell->selectBt()) == selected) chosen << cell->lab()->text();
        }
        return chosen;
    }

    static void tapRow(SexPicker* picker, int row) {
        ui::tap(picker->sexPicker()->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
    }

    Window* window = nullptr;
    QWidget* holder = nullptr;
};

TEST_F(SexPickerTest, ShowsCentredOverADimmedWindowWithTwoRows) {
    SexPicker* picker = make("", nullptr);
    EXPECT_EQ(picker->parentWidget(), window);
    // Although it is made with a 300x500 rect, the panel takes a height of 160 and is centred in
    // the 375x667 window at (37, 253).
    EXPECT_EQ(picker->geometry(), QRect((375 - 300) / 2, (667 - 160) / 2, 300, 160));
    EXPECT_EQ(picker->maskView()->parentWidget(), window);
    EXPECT_EQ(picker->maskView()->geometry(), window->rect());
    EXPECT_EQ(picker->headerView()->text(), "请选择性别");
    EXPECT_EQ(picker->headerView()->geometry(), QRect(0, 0, 300, 40));
    // A 40-point header, 80 points for two rows and 40 points of buttons make up the 160.
    EXPECT_EQ(picker->sexPicker()->geometry(), QRect(0, 40, 300, 80));
    EXPECT_EQ(picker->cancelBtn()->geometry(), QRect(0, 120, 150, 40));
    EXPECT_EQ(picker->commitBtn()->geometry(), QRect(150, 120, 150, 40));
    EXPECT_EQ(picker->sexPicker()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(chosenRows(picker), QStringList{"男"});
}

TEST_F(SexPickerTest, ButtonsReportTheChoiceWithTheirTag) {
    struct Case {
        const char* name;
        QString current;
        int tappedRow;  // -1: none
        bool commit;
        QString reported;
        qint64 tag;
    };
    // Commit reports tag 10000 and cancel reports 9999. Either button reports the row marked at
    // that moment, and an empty current value marks 男.
    const Case cases[] = {
        {"commit after moving", "女", 0, true, "男", 10000},
        {"cancel after moving", "男", 1, false, "女", 9999},
        {"commit untouched", "女", -1, true, "女", 10000},
        {"empty chooses 男", "", -1, true, "男", 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SexResult result;
        SexPicker* picker = make(c.current, &result);
        if (c.tappedRow >= 0) {
            tapRow(picker, c.tappedRow);
            EXPECT_EQ(chosenRows(picker), QStringList{c.reported});
            EXPECT_EQ(result.calls, 0) << "a row tap reports nothing";
        }
        ui::tap(c.commit ? picker->commitBtn() : picker->cancelBtn());
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(result.sex, c.reported);
        EXPECT_EQ(result.tag, c.tag);
        EXPECT_FALSE(picker->isVisible());
        // Closing also takes the mask off the window.
        EXPECT_NE(picker->maskView()->parentWidget(), window);
    }
}

TEST_F(SexPickerTest, MaskSwallowsTapsAndAPanelWithoutBlockOnlyCloses) {
    SexResult result;
    SexPicker* picker = make("女", &result);
    // A tap on the mask neither closes the panel nor reports a choice.
    ui::tapAt(picker->maskView(), QPoint(10, 10));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(result.calls, 0);

    // Built without a rect or a current value, the panel marks no row, and commit, with no
    // callback set, only hides it.
    auto* plain = new SexPicker(holder);
    plain->resize(300, 160);
    plain->show();
    EXPECT_TRUE(chosenRows(plain).isEmpty());
    ui::tap(plain->commitBtn());
    EXPECT_FALSE(plain->isVisible());
}

TEST(KRAuthCodeViewTest, CodesAreFourDigitsAndUseEveryDigit) {
    KRAuthCodeView view(QRect(0, 0, 100, 40));
    // changeArray holds ten entries, and 200 draws with change() between them must use every
    // digit.
    EXPECT_EQ(view.changeArray().size(), 10);
    QSet<QChar> seen;
    for (int i = 0; i < 200; ++i) {
        const QString code = view.changeString();
        ASSERT_EQ(code.size(), 4);
        for (QChar c : code) {
            ASSERT_TRUE(c.isDigit());
            seen.insert(c);
        }
        view.change();
    }
    EXPECT_EQ(seen.size(), 10);
}

TEST(KRAuthCodeViewTest, EachDigitStartsInItsOwnSlotAndEveryDrawingDiffers) {
    KRAuthCodeView view(QRect(0, 0, 100, 40));
    QImage first(view.size(), QImage::Format_ARGB32);
    view.render(&first);
    for (int round = 0; round < 20; ++round) {
        QImage picture(view.size(), QImage::Format_ARGB32);
        view.render(&picture);
        const QList<QPoint> origins = view.digitOrigins();
        ASSERT_EQ(origins.size(), 4);
        // The 100-point width gives each of the four digits a 25-point slot, so digit i starts in
        // [25i, 25i+25) and inside the 40-point height.
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(origins[i].x(), 25 * i);
            EXPECT_LT(origins[i].x(), 25 * (i + 1));
            EXPECT_GE(origins[i].y(), 0);
            EXPECT_LT(origins[i].y(), 40);
        }
        if (round == 0) {
            // A second render of the same code gives a different picture, so the placement is
            // chosen again on each paint.
            EXPECT_NE(picture, first) << "a redraw with the same code looks new";
        }
    }

    const QString before = view.changeString();
    int changed = 0;
    // Five tries allow for a new random code that equals the old one.
    for (int i = 0; i < 5; ++i) {
        view.changeAuthCode();
        if (view.changeString() != before) ++changed;
    }
    EXPECT_GT(changed, 0);
}

TEST(KRAuthCodeViewTest, ViewsWithoutRoomDrawInsideTheirBounds) {
    for (const QSize& size : {QSize(10, 10), QSize(0, 0), QSize(100, 5), QSize(1, 100)}) {
        KRAuthCodeView view(QRect(QPoint(0, 0), size));
        // expandedTo keeps the render target at least 1x1 when the view is 0x0.
        QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
        view.render(&picture);
        for (const QPoint& origin : view.digitOrigins()) {
            EXPECT_GE(origin.x(), 0);
            EXPECT_GE(origin.y(), 0);
            // Origins stay inside the bounds even when the view is narrower than a digit.
            EXPECT_LE(origin.x(), std::max(0, size.width()));
        }
    }
}
}  // namespace
