#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/Keyboard.h"
#include "platform/NotificationCenter.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"

// A screen with a text field at the top and a button along the bottom edge, as a phone shows
// it while its system keyboard is up.
class KeyboardStandInTest : public AppTest {
protected:
    void show(const QSize& size, ViewController* screen = new ViewController()) {
        window = makeWindow(size);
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

// The keyboard belongs to its field: when the focused field goes with its screen's views, the
// keyboard goes with it, will-hide is posted and what lay under it takes taps again.
TEST_F(KeyboardStandInTest, TheKeyboardGoesWithItsDeletedField) {
    show(QSize(375, 667));
    ui::tapOnWindow(field);
    ASSERT_NE(standIn(), nullptr);
    NotificationRecorder recorder({Keyboard::kWillHideNotification});
    delete field;
    field = nullptr;
    ui::processEvents();
    EXPECT_EQ(standIn(), nullptr);
    EXPECT_EQ(recorder.count(Keyboard::kWillHideNotification), 1);
    ui::tapOnWindow(bottom);
    EXPECT_EQ(taps, 1);
}

// A screen that follows the keyboard, as the chat room and the forms do. Its observers note
// a notification that reaches it after its own destructor ran (while the screen it derives
// from still tears its views down).
class KeyboardFollowingScreen : public ViewController {
public:
    struct Heard {
        bool gone = false;
        int afterGone = 0;
    };
    // The screen shares what it heard with the test, which may end before the screen goes.
    explicit KeyboardFollowingScreen(std::shared_ptr<Heard> heard) : heard_(heard) {
        for (const QString& name :
             {Keyboard::kWillShowNotification, Keyboard::kWillHideNotification,
              Keyboard::kWillChangeFrameNotification})
            NotificationCenter::defaultCenter().addObserver(this, name,
                                                            [heard](const Notification&) {
                                                                if (heard->gone) ++heard->afterGone;
                                                            });
    }
    ~KeyboardFollowingScreen() override { heard_->gone = true; }

private:
    const std::shared_ptr<Heard> heard_;
};

// A screen destroyed with its focused field, on its own (its view inside another screen's) or
// as the root of a window that closes (the app quit with the keyboard up), is never reached
// half destroyed: the keyboard goes once it has gone, and what lay under it takes taps again.
TEST_F(KeyboardStandInTest, AScreenDestroyedWithItsFocusedFieldIsNotReachedOnItsWayOut) {
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "the root of a closed window" : "on its own");
        const auto heard = std::make_shared<KeyboardFollowingScreen::Heard>();
        auto* screen = new KeyboardFollowingScreen(heard);
        QLineEdit* own = nullptr;
        if (withWindow) {
            show(QSize(375, 667), screen);
            own = field;
        } else {
            show(QSize(375, 667));
            screen->view()->setParent(bottom->parentWidget());
            screen->view()->setGeometry(0, 0, 375, 200);
            screen->view()->show();
            own = new QLineEdit(screen->view());
            own->setGeometry(15, 140, 345, 40);
            own->show();
        }
        ui::tapOnWindow(own);
        ASSERT_TRUE(own->hasFocus());
        ASSERT_NE(standIn(), nullptr);
        NotificationRecorder recorder({Keyboard::kWillHideNotification});
        if (withWindow) {
            delete window;
            window = nullptr;
        } else {
            delete screen;
        }
        ASSERT_TRUE(heard->gone);
        EXPECT_EQ(heard->afterGone, 0);
        ui::processEvents();
        EXPECT_EQ(heard->afterGone, 0);
        EXPECT_EQ(standIn(), nullptr);
        EXPECT_EQ(recorder.count(Keyboard::kWillHideNotification), 1);
        if (withWindow) continue;
        ui::tapOnWindow(bottom);
        EXPECT_EQ(taps, 1);
    }
}

// The keys drawn across the first row of the keyboard: runs of white along a line just under
// the row's top, above the keys' labels.
int keysInFirstRow(QWidget* keyboard) {
    const QImage drawn = keyboard->grab().toImage();
    const int y = drawn.height() / 18;
    int keys = 0;
    bool onKey = false;
    for (int x = 0; x < drawn.width(); ++x) {
        const bool white = drawn.pixelColor(x, y).lightness() > 250;
        if (white && !onKey) ++keys;
        onKey = white;
    }
    return keys;
}

// Number, phone and code fields get the number pad (three keys a row), every other field the
// letters (ten in the first row).
TEST_F(KeyboardStandInTest, NumberFieldsGetTheNumberPad) {
    const struct {
        const char* name;
        Qt::InputMethodHints hints;
        int keys;
    } cases[] = {
        {"plain", Qt::ImhNone, 10},       {"password", Qt::ImhHiddenText, 10},
        {"digits", Qt::ImhDigitsOnly, 3}, {"phone number", Qt::ImhDialableCharactersOnly, 3},
        {"plain again", Qt::ImhNone, 10},
    };
    show(QSize(375, 667));
    auto* other = new QLineEdit(field->parentWidget());
    other->setGeometry(15, 140, 345, 40);
    other->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From one field to the next, as a user taps down a form.
        QLineEdit* tapped = field->hasFocus() ? other : field;
        tapped->setInputMethodHints(c.hints);
        ui::tapOnWindow(tapped);
        ASSERT_TRUE(tapped->hasFocus());
        ASSERT_NE(standIn(), nullptr);
        EXPECT_EQ(keysInFirstRow(standIn()), c.keys);
    }
}
