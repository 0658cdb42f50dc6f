/*
 * Tests QWDatePicker, a panel that on show leaves the widget that made it for the window and sits
 * over a half-opaque black mask. It lays out a header, a date wheel and two buttons from its
 * appearance settings, and hands the wheel's date and a button tag to the result callback. Closing
 * hides panel and mask and gives the panel back to its creator, and settings are read again at
 * every show. The fixture makes a window, a holder widget and a 335 x 200 picker.
 */
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>

#include "platform/DatePicker.h"
#include "platform/Window.h"
#include "services/QWDatePicker.h"
#include "support/AppTest.h"
#include "support/Corners.h"

namespace {
// Filled by the callback that record installs; calls tells how often it ran.
struct PickerResult {
    int calls = 0;
    QDateTime date;
    qint64 tag = 0;
    QWDatePicker* picker = nullptr;
};

QColor textColorOf(const QWidget* w) {
    const QString sheet = w->styleSheet();
    // Takes the nine characters after the first "color: ", the length of a #AARRGGBB value such as
    // "#ff646464".
    const int at = sheet.indexOf("color: ") + 7;
    return QColor(sheet.mid(at, 9));
}

// The colours of the default panel next to its corners: the header and the buttons.
QList<QColor> datePanelColours() {
    return {QColor("#FF7403"), Qt::white};
}

class QWDatePickerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        holder = new QWidget(window);
        picker = new QWDatePicker(holder);
        // This size is kept when shown; only the position and parent change.
        picker->resize(335, 200);
    }
    void record(PickerResult& result) {
        // The lambda holds result by reference, so the record must outlive every show until a
        // later record call replaces the callback.
        picker->appearance().setResultCallBack(
            [&result](QWDatePicker* p, const QDateTime& date, qint64 tag) {
                ++result.calls;
                result.picker = p;
                result.date = date;
                result.tag = tag;
            });
    }
    // True only while shown, since closing sends the picker back under holder.
    bool onWindow() const { return picker->parentWidget() == window && picker->isVisible(); }

    Window* window = nullptr;
    QWidget* holder = nullptr;
    QWDatePicker* picker = nullptr;
};

TEST_F(QWDatePickerTest, DefaultLookDimsTheWindowAndCentresThePanel) {
    picker->show();
    ASSERT_TRUE(onWindow());
    QPushButton* mask = picker->maskView();
    EXPECT_EQ(mask->parentWidget(), window);
    EXPECT_EQ(mask->geometry(), window->rect());
    EXPECT_TRUE(mask->styleSheet().contains("#ff000000"));
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(mask->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    // Centring gives x = (W - 335) / 2 = 20 and y = (H - 200) / 2 = 233, which fits a 375 x 666
    // window.
    EXPECT_EQ(picker->geometry(), QRect(20, 233, 335, 200));
    const corners::Reading square = corners::read(picker, 5, datePanelColours());
    EXPECT_TRUE(square.square()) << "square corners without clipping: " << square.text();

    QLabel* header = picker->headerView();
    EXPECT_EQ(header->text(), "请选择日期");
    EXPECT_EQ(header->geometry(), QRect(0, 0, 335, 40));
    EXPECT_EQ(header->font().pixelSize(), 14);
    EXPECT_EQ(header->alignment(), Qt::AlignCenter);
    EXPECT_EQ(textColorOf(header), QColor(Qt::white));
    EXPECT_TRUE(header->styleSheet().contains("#ffff7403"));

    // The panel stacks a 40-pixel header, a 120-pixel wheel and 40-pixel buttons, filling its 200
    // pixels.
    EXPECT_EQ(picker->datePicker()->geometry(), QRect(0, 40, 335, 120));
    EXPECT_EQ(picker->datePicker()->mode(), DatePicker::Mode::Date);
    EXPECT_EQ(picker->cancelBtn()->text(), "取消");
    // The buttons split 335 in two: cancel takes 167 pixels and commit starts at 167, where the
    // vertical divider also sits.
    EXPECT_EQ(picker->cancelBtn()->geometry(), QRect(0, 160, 167, 40));
    EXPECT_EQ(textColorOf(picker->cancelBtn()), QColor("#646464"));
    EXPECT_EQ(picker->commitBtn()->text(), "确定");
    EXPECT_EQ(picker->commitBtn()->geometry().topLeft(), QPoint(167, 160));
    EXPECT_EQ(textColorOf(picker->commitBtn()), QColor("#FF7403"));

    auto* horizontal = picker->findChild<QWidget*>("QWDatePickerHorizonLine");
    auto* vertical = picker->findChild<QWidget*>("QWDatePickerVerticalLine");
    EXPECT_EQ(horizontal->geometry(), QRect(0, 160, 335, 1));
    EXPECT_EQ(vertical->geometry(), QRect(167, 160, 1, 40));
    EXPECT_EQ(horizontal->palette().color(QPalette::Window), QColor(205, 205, 205));
}

TEST_F(QWDatePickerTest, ButtonsReportTheirTagAndTheWheelDate) {
    struct Case {
        const char* title;
        qint64 tag;
    } cases[] = {{"取消", 9999}, {"确定", 10000}};
    for (const Case& c : cases) {
        PickerResult result;
        record(result);
        const QDateTime shown(QDate(2017, 3, 8), QTime(9, 30));
        picker->appearance().setCurrentDate(shown);
        picker->appearance().setDatePickerMode(2);
        picker->show();
        ASSERT_TRUE(onWindow());
        ui::tap(ui::findByText(window, c.title));
        EXPECT_EQ(result.calls, 1) << c.title;
        EXPECT_EQ(result.tag, c.tag);
        EXPECT_EQ(result.picker, picker);
        EXPECT_EQ(result.date, shown);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_FALSE(picker->maskView()->isVisible());
        EXPECT_EQ(picker->parentWidget(), holder) << "the creator keeps the picker";
    }
}

TEST_F(QWDatePickerTest, TapOnTheMaskDoesNothing) {
    PickerResult result;
    record(result);
    picker->show();
    // The mask keeps taps off the window but neither closes the picker nor calls back.
    ui::tapAt(picker->maskView(), QPoint(5, 5));
    EXPECT_EQ(result.calls, 0);
    EXPECT_TRUE(onWindow());
}

TEST_F(QWDatePickerTest, WithoutResultBlockButtonsOnlyClose) {
    picker->show();
    // With no callback set a tap still hides the panel.
    ui::tap(picker->commitBtn());
    EXPECT_FALSE(picker->isVisible());
    picker->show();
    EXPECT_TRUE(onWindow()) << "a picker can be shown again";
}

TEST_F(QWDatePickerTest, SettingsAreAppliedAtEveryShow) {
    QWDatePickerAppearance& a = picker->appearance();
    a.setRadius(5);
    a.setHeaderText("开始时间");
    a.setHeaderTextAlignment(0);
    a.setMinimumDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    a.setMaximumDate(QDateTime(QDate(2020, 12, 31), QTime(0, 0)));
    a.setCurrentDate(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    a.setDatePickerMode(0);
    picker->show();
    const corners::Reading rounded = corners::read(picker, 5, datePanelColours());
    EXPECT_TRUE(rounded.smooth()) << "rounded corners clip the panel: " << rounded.text();
    EXPECT_EQ(picker->headerView()->text(), "开始时间");
    EXPECT_EQ(picker->headerView()->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(picker->datePicker()->mode(), DatePicker::Mode::Time);
    // The current date lies past the maximum, so the wheel shows the maximum.
    EXPECT_EQ(picker->datePicker()->date().date(), QDate(2020, 12, 31)) << "kept within bounds";
    // Closing between shows lets the next show apply the changed settings.
    picker->hidden();

    // A negative radius gives square corners again, and null bounds lift the limits so a date in
    // 2031 shows as set.
    a.setRadius(-1);
    a.setMinimumDate(QDateTime());
    a.setMaximumDate(QDateTime());
    a.setCurrentDate(QDateTime(QDate(2031, 2, 3), QTime(0, 0)));
    picker->show();
    const corners::Reading square = corners::read(picker, 5, datePanelColours());
    EXPECT_TRUE(square.square()) << square.text();
    EXPECT_EQ(picker->datePicker()->date().date(), QDate(2031, 2, 3));
}

TEST_F(QWDatePickerTest, ResultBlockMayDestroyThePicker) {
    QPointer<QWDatePicker> watched(picker);
    picker->appearance().setResultCallBack(
        [](QWDatePicker* p, const QDateTime&, qint64) { delete p; });
    picker->show();
    ui::tap(picker->cancelBtn());
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(window->findChildren<QPushButton*>("QWDatePickerMask").isEmpty());
}
}  // namespace
