#include <QLineEdit>
#include <QPushButton>

#include "platform/Keyboard.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"

// A screen with a text field at the top and a button along the bottom edge, as a phone shows
// it while its system keyboard is up.
class KeyboardStandInTest : public AppTest {
protected:
    void show(const QSize& size) {
        window = makeWindow(size);
        auto* screen = new ViewController();
        window->setRootViewController(screen);
        field = new QLineEdit(screen->view());
        field->setGeometry(15, 80, size.width() - 30, 40);
        field->show();
        bottom = new QPushButton(QStringLiteral("提交"), screen->view());
        bottom->setGeometry(0, size.height() - 50, size.width(), 50);
        QObject::connect(bottom, &QPushButton::clicked, [this] { ++taps; });
        bottom->show();
        ui::processEvents();
    }
    QWidget* standIn() const { return Keyboard::visibleStandIn(); }

    Window* window = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* bottom = nullptr;
    int taps = 0;
};

TEST_F(KeyboardStandInTest, AFocusedFieldShowsTheKeyboardOverTheBottomBandUntilItLosesTheFocus) {
    for (const QSize size : {QSize(375, 667), QSize(320, 480)}) {
        SCOPED_TRACE(size.height());
        show(size);
        ASSERT_EQ(standIn(), nullptr);
        NotificationRecorder recorder({Keyboard::kWillShowNotification});
        ui::tapOnWindow(field);
        ASSERT_TRUE(field->hasFocus());
        ASSERT_NE(standIn(), nullptr);
        // It fills the band that the keyboard's notification reserves, on top of the screen.
        const QRect band = Keyboard::frameEnd(recorder.of(Keyboard::kWillShowNotification).last());
        EXPECT_EQ(ui::frameInWindow(standIn()), band);
        EXPECT_EQ(band,
                  QRect(0, size.height() - Keyboard::kHeight, size.width(), Keyboard::kHeight));
        EXPECT_TRUE(ui::isShown(standIn()));
        // Drawn: not one plain colour.
        const QImage drawn = standIn()->grab().toImage();
        EXPECT_NE(drawn.pixelColor(20, 2), drawn.pixelColor(20, 25)) << "the first key";

        // The button under it is covered: a tap lands on the keyboard, which does nothing
        // with it, and the field keeps the focus and takes typing.
        ui::tapOnWindow(bottom);
        EXPECT_EQ(taps, 0);
        EXPECT_TRUE(field->hasFocus());
        ui::type(field, "abc");
        EXPECT_EQ(field->text(), "abc");
        EXPECT_NE(standIn(), nullptr);

        // The focus gone, the keyboard goes and the button takes taps again.
        field->clearFocus();
        ui::processEvents();
        EXPECT_EQ(standIn(), nullptr);
        ui::tapOnWindow(bottom);
        EXPECT_EQ(taps, 1);
        taps = 0;
    }
}

TEST_F(KeyboardStandInTest, AReplacementKeyboardTakesItsPlace) {
    show(QSize(375, 667));
    auto* emoji = new QWidget(window);
    emoji->resize(375, 180);
    emoji->hide();
    Keyboard::setInputView(field, emoji);
    ui::tapOnWindow(field);
    EXPECT_EQ(standIn(), nullptr);
    EXPECT_EQ(Keyboard::visibleInputView(), emoji);
    // Back to the system keyboard: the stand-in shows again.
    Keyboard::setInputView(field, nullptr);
    Keyboard::reloadInputViews(field);
    ASSERT_NE(standIn(), nullptr);
    EXPECT_EQ(Keyboard::visibleInputView(), nullptr);
    EXPECT_FALSE(emoji->isVisible());
}

// The phone never puts the focus into an input by itself: a window activated without a focused
// view leaves its inputs alone and shows no keyboard.
TEST_F(KeyboardStandInTest, AnActivatedWindowGivesNoInputTheFocusByItself) {
    show(QSize(375, 667));
    Window* other = makeWindow(QSize(375, 667));
    other->activateWindow();
    ASSERT_TRUE(ui::waitUntil([&] { return other->isActiveWindow(); }));
    window->clearFocus();
    NotificationRecorder recorder({Keyboard::kWillShowNotification});
    window->activateWindow();
    ASSERT_TRUE(ui::waitUntil([&] { return window->isActiveWindow(); }));
    ui::processEvents();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(standIn(), nullptr);
    EXPECT_EQ(recorder.count(Keyboard::kWillShowNotification), 0);

    // Nor when the view that had the focus went while the window was in the background (a
    // tapped button whose screen gave way to one with an input).
    other->activateWindow();
    ASSERT_TRUE(ui::waitUntil([&] { return other->isActiveWindow(); }));
    bottom->setFocus(Qt::MouseFocusReason);
    bottom->hide();
    window->activateWindow();
    ASSERT_TRUE(ui::waitUntil([&] { return window->isActiveWindow(); }));
    ui::processEvents();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(standIn(), nullptr);
    bottom->show();

    // Tapped, the field takes the focus; it keeps it when its window comes back.
    ui::tapOnWindow(field);
    ASSERT_TRUE(field->hasFocus());
    other->activateWindow();
    ASSERT_TRUE(ui::waitUntil([&] { return other->isActiveWindow(); }));
    EXPECT_EQ(standIn(), nullptr);
    window->activateWindow();
    ASSERT_TRUE(ui::waitUntil([&] { return window->isActiveWindow(); }));
    ui::processEvents();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_NE(standIn(), nullptr);
}
