/*
 * Exercises the alert overlay through its constructor and showWithCompletion, then reads its
 * layout back by child object names and button tags. The helpers find the card, which is the child
 * named "contentView", and its buttons, whose tags start at 1000. They also read a button's title
 * colour. The fixture creates a window on first use and shows each alert there without a parent
 * view. The tests cover card geometry for each screen size and the stack each style builds. They
 * also cover button titles and colours, tap handling and closing, blocking of touches outside the
 * card, style 3 with a code picture served by the fake backend, and corner smoothness over a
 * navigation screen.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "shell/RootViewController.h"
#include "support/AppTest.h"
#include "support/Corners.h"
#include "support/TestImages.h"

namespace {
QWidget* card(VTAlertView* alert) {
    return alert->findChild<QWidget*>("contentView");
}
QPushButton* button(VTAlertView* alert, int index) {
    // The tag is 1000 + index, so index 0 is tag 1000: the left button, or the only one.
    return qobject_cast<QPushButton*>(ViewTag::viewWithTag(card(alert), 1000 + index));
}
// Collects every QPushButton under the card, so the size checks also catch any button beyond those
// expected.
QList<QPushButton*> buttons(VTAlertView* alert) {
    return card(alert)->findChildren<QPushButton*>();
}
// The title colour is taken from the ButtonText role of the button's palette; every colour
// expectation compares against this.
QColor titleColor(QPushButton* b) {
    return b->palette().color(QPalette::ButtonText);
}
QByteArray pngOf(const QColor& color) {
    // A one-colour 60x20 PNG that the fake backend serves as the code picture.
    return testImages::pngBytes(QSize(60, 20), color);
}
}  // namespace

class VTAlertViewTest : public AppTest {
protected:
    // Creates a window only if none exists, so a test that made its own window first, for example
    // at a given screen size, keeps it. The alert is given no parent view, so it is expected to
    // attach to the window itself.
    VTAlertView* show(const QString& title, const QString& message, int style,
                      const QStringList& titles, VTAlertView::CompleteHandle done = {}) {
        if (!window) window = makeWindow();
        auto* alert = new VTAlertView(title, message, 1, style, nullptr, titles);
        alert->showWithCompletion(std::move(done));
        return alert;
    }
    Window* window = nullptr;
};

// Worked case for 320x480 with row 45: the height is 45+15+30+15+1+45 = 151, and the top is
// qRound(240 - 100 - 75.5) = qRound(64.5) = 65. Wider screens give a wider card and a smaller
// lift.
TEST_F(VTAlertViewTest, TheCardFollowsTheScreenSize) {
    struct Case {
        QSize screen;
        int left;
        int width;
        int row;
        int lift;
    } cases[] = {{{320, 480}, 30, 260, 45, 100},
                 {{320, 568}, 30, 260, 45, 90},
                 {{375, 667}, 45, 285, 49, 50},
                 {{414, 736}, 50, 314, 49, 50}};
    // Each case replaces the window, so the alert is laid out for that case's screen size.
    for (const Case& c : cases) {
        window = makeWindow(c.screen);
        VTAlertView* alert = show("提示", "一行", 2, {"好的"});
        EXPECT_EQ(alert->parentWidget(), window);
        // The alert itself covers the whole window, and the card sits inside it.
        EXPECT_EQ(alert->geometry(), QRect(QPoint(0, 0), c.screen));
        const QRect frame = card(alert)->geometry();
        // Title bar 45, gap 15, message 30, gap 15, line 1, button row.
        const int height = 45 + 15 + 30 + 15 + 1 + c.row;
        EXPECT_EQ(frame, QRect(c.left, qRound(c.screen.height() / 2.0 - c.lift - height / 2.0),
                               c.width, height))
            << c.screen.width() << "x" << c.screen.height();
        QPushButton* only = button(alert, 0);
        ASSERT_NE(only, nullptr);
        // The single button fills the bottom row across the full card width.
        EXPECT_EQ(only->geometry(), QRect(0, height - c.row, c.width, c.row));
        EXPECT_EQ(titleColor(only), QColor("#FF7403"));
        delete alert;
    }
}

// Style 0 puts a 25-high title label at y 20, and style 2 puts a 45-high title bar at the top. An
// empty or null title drops the title label in either style, and so does style 1. Without the
// label, the message moves up to y 20 with a minimum height of 65.
TEST_F(VTAlertViewTest, EachStyleBuildsItsOwnStack) {
    struct Case {
        int style;
        QString title;
        bool titleLabel;
        QRect titleFrame;
        int messageTop;
        int messageMin;
    } cases[] = {
        {0, "提示", true, {0, 20, 285, 25}, 60, 30},
        {2, "提示", true, {0, 0, 285, 45}, 60, 30},
        {0, "", false, {}, 20, 65},
        {2, QString(), false, {}, 20, 65},
        {1, "提示", false, {}, 20, 65},
    };
    for (const Case& c : cases) {
        VTAlertView* alert = show(c.title, "短", c.style, {"取消", "确定"});
        auto* title = card(alert)->findChild<QLabel*>("titleLabel");
        EXPECT_EQ(title != nullptr, c.titleLabel) << c.style;
        if (title) {
            EXPECT_EQ(title->geometry(), c.titleFrame);
        }
        auto* message = card(alert)->findChild<QLabel*>("messageLabel");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->geometry(), QRect(10, c.messageTop, 265, c.messageMin)) << c.style;
        // The separator's position follows the message. For example, 60 + 30 + 15 = 105, and the
        // card is then 105 + 1 + 49 = 155 high.
        const int separator = c.messageTop + c.messageMin + 15;
        EXPECT_EQ(card(alert)->findChild<QWidget*>("separatorLine")->geometry(),
                  QRect(0, separator, 285, 1));
        EXPECT_EQ(card(alert)->height(), separator + 1 + 49);
        delete alert;
    }
}

TEST_F(VTAlertViewTest, LongMessagesAreCutAtThreeHundredPoints) {
    // The message is 1600 characters long, far more than fits, so its label stops at a height of
    // 300.
    VTAlertView* alert = show("提示", QString("很长的说明文字。").repeated(200), 2, {"好的"});
    EXPECT_EQ(card(alert)->findChild<QLabel*>("messageLabel")->height(), 300);
}

// Style 1 always shows exactly one button. It uses the given title only when exactly one title is
// passed, and its own title otherwise. Styles 0 and 2 show at most the first two titles, and style
// 2 with no titles shows none. buttonTitleList still returns every title given, including any that
// are not shown.
TEST_F(VTAlertViewTest, ButtonsFollowTheStyleAndTheNumberOfTitles) {
    struct Case {
        int style;
        QStringList titles;
        QStringList shown;
        QList<QColor> colors;
    } cases[] = {
        {1, {}, {"我知道了"}, {QColor("#007AFF")}},
        {1, {"知道了"}, {"知道了"}, {QColor("#007AFF")}},
        {1, {"甲", "乙"}, {"我知道了"}, {QColor("#007AFF")}},
        {0, {"确定"}, {"确定"}, {QColor("#007AFF")}},
        {0, {"取消", "确定", "第三"}, {"取消", "确定"}, {QColor("#909090"), QColor("#007AFF")}},
        {2, {"取消", "确定"}, {"取消", "确定"}, {QColor("#909090"), QColor("#FF7403")}},
        {2, {}, {}, {}},
    };
    for (const Case& c : cases) {
        VTAlertView* alert = show("标题", "内容", c.style, c.titles);
        EXPECT_EQ(alert->buttonTitleList(), c.titles);
        ASSERT_EQ(buttons(alert).size(), c.shown.size()) << c.style;
        for (int i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(button(alert, i)->text(), c.shown[i]);
            EXPECT_EQ(titleColor(button(alert, i)), c.colors[i]);
        }
        // Two buttons share the 285-wide card. The left one starts at 0 and is 142 wide; the right
        // one ends at 284, since right() is left + width - 1. A divider sits between them.
        if (c.shown.size() == 2) {
            EXPECT_EQ(button(alert, 0)->geometry().left(), 0);
            EXPECT_EQ(button(alert, 1)->geometry().right(), 284);
            EXPECT_EQ(button(alert, 0)->width(), 142);
            EXPECT_NE(card(alert)->findChild<QWidget*>("divider"), nullptr);
        }
        alert->setButtonColor(Qt::green, 0);
        // An index with no button behind it is passed; the alert must simply tolerate it.
        alert->setButtonColor(Qt::green, 5);
        // Only index 0 is checked, because the first call must recolour button 0 in every style
        // that shows a button.
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(titleColor(button(alert, 0)), QColor(Qt::green));
        }
        delete alert;
    }
}

// The completion must run while the alert is still shown and receive the index of the tapped
// button. A second tap while the alert is closing must not be reported. The alert then deletes
// itself, which is why it is held in a QPointer.
TEST_F(VTAlertViewTest, ATapReportsTheIndexThenCloses) {
    QList<qint64> tapped;
    QPointer<VTAlertView> alert =
        show("提示", "内容", 0, {"取消", "确定"}, [&](VTAlertView* a, qint64 index) {
            EXPECT_TRUE(ui::isShown(a));
            tapped.append(index);
        });
    ui::tap(ui::findByText(alert, "确定"));
    ui::tap(ui::findByText(alert, "取消"));  // already closing
    EXPECT_EQ(tapped, QList<qint64>{1});
    EXPECT_TRUE(ui::waitUntil([&] { return alert.isNull(); }));
}

// A button covering the whole window sits under the alert. A tap at (5,5), outside the card, must
// neither reach that button nor close the alert.
TEST_F(VTAlertViewTest, TheAlertTakesEveryTouchOutsideItsCard) {
    window = makeWindow();
    int beneath = 0;
    auto* under = new QPushButton("beneath", window);
    under->setGeometry(window->rect());
    under->show();
    QObject::connect(under, &QPushButton::clicked, [&beneath] { ++beneath; });
    VTAlertView* alert = show("提示", "内容", 2, {"好的"});
    ui::tapAt(alert, QPoint(5, 5));
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(ui::isShown(alert));
}

// Style 3 asks for a picture code. Setting the phone number fetches the picture with GET, passing
// mobile and a time value with six decimals. Tapping the picture fetches it again. Button 1
// reports its index but leaves the alert open, while button 0 reports its index and closes the
// alert.
TEST_F(VTAlertViewTest, PictureCodeEntryStaysOpenOnTheSecondButton) {
    backend->reply("Frame/captcha.jpg", backend::Response::bytes(pngOf(Qt::blue), "image/png"));
    QList<qint64> tapped;
    QString typed;
    QPointer<VTAlertView> alert =
        show("请输入图片验证码", QString(), 3, {"取消", "确定"}, [&](VTAlertView* a, qint64 i) {
            tapped.append(i);
            typed = a->codeTextField()->text();
        });
    alert->setTelephone("13800000000");
    // The code field takes focus as soon as the alert is shown.
    EXPECT_EQ(window->focusWidget(), alert->codeTextField());
    EXPECT_TRUE(alert->errorLabel()->isHidden());
    EXPECT_EQ(alert->errorLabel()->text(), "验证码不正确！");
    EXPECT_NE(ui::findByText(alert, "看不清？点击刷新"), nullptr);
    // The code area is laid out at a fixed frame inside the card.
    EXPECT_EQ(card(alert)->findChild<QWidget*>("codeView")->geometry(), QRect(15, 60, 255, 45));

    auto* image = card(alert)->findChild<QLabel*>("codeImgView");
    // The picture arrives asynchronously, so the test waits for the pixmap to be set before
    // reading the request.
    ASSERT_TRUE(ui::waitUntil([&] { return !image->pixmap().isNull(); }));
    const auto first = backend->apiRequests("Frame/captcha.jpg");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].method, "GET");
    EXPECT_EQ(first[0].query.queryItemValue("mobile"), "13800000000");
    EXPECT_TRUE(first[0].query.queryItemValue("t").contains(QRegularExpression("^\\d+\\.\\d{6}$")));

    ui::tap(image);
    // A tap on the picture must fetch it a second time.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/captcha.jpg") == 2; }));

    ui::type(alert->codeTextField(), "ab12");
    ui::tap(button(alert, 1));
    EXPECT_EQ(tapped, QList<qint64>{1});
    EXPECT_EQ(typed, "ab12");
    EXPECT_TRUE(ui::isShown(alert));
    // The error label is shown before cancelling, so the test checks that button 0 still closes
    // the alert while an error is visible.
    alert->errorLabel()->show();
    ui::tap(button(alert, 0));
    EXPECT_EQ(tapped, (QList<qint64>{1, 0}));
    EXPECT_TRUE(ui::waitUntil([&] { return alert.isNull(); }));
}

// Bytes that are not a picture leave the pixmap null, and the label keeps its light grey
// background.
TEST_F(VTAlertViewTest, AnUnreadablePictureCodeLeavesTheGreyArea) {
    backend->reply("Frame/captcha.jpg", backend::Response::bytes("not a picture", "image/jpeg"));
    VTAlertView* alert = show("请输入图片验证码", QString(), 3, {"取消", "确定"});
    alert->setTelephone("13800000000");
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Frame/captcha.jpg") == 1; }));
    // An extra event pass after the request is counted lets the failed decode finish before the
    // label is read.
    ui::processEvents();
    auto* image = card(alert)->findChild<QLabel*>("codeImgView");
    EXPECT_TRUE(image->pixmap().isNull());
    EXPECT_EQ(image->palette().color(QPalette::Window), QColor(Qt::lightGray));
}

// Button 1 alone would keep a style 3 alert open. Here the completion closes the alert from inside
// the call, and the alert must still go away without harm.
TEST_F(VTAlertViewTest, ACompletionThatClosesTheAlertItselfIsHarmless) {
    QPointer<VTAlertView> alert =
        show("提示", "内容", 3, {"取消", "确定"}, [](VTAlertView* a, qint64) { a->closeView(); });
    ui::tap(button(alert, 1));
    EXPECT_TRUE(ui::waitUntil([&] { return alert.isNull(); }));
}

// Shown over a screen of a navigation stack, each style's card is cut to its rounded
// corners with edges that blend into the dimmed screen behind it (the orange title bar of
// style 2 included).
TEST_F(VTAlertViewTest, TheCardOverAScreenHasSmoothRoundedCorners) {
    window = makeWindow();
    auto* screen = new RootViewController();
    window->setRootViewController(new NavigationController(screen));
    ui::processEvents();
    const QList<QColor> own{Qt::white, QColor(look::kBrandOrange)};
    constexpr int kCardRadius = 8;
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        // Unlike the helper, this passes the screen's view as the parent, so the card is drawn
        // over that screen.
        auto* alert = new VTAlertView("提示", "内容", 1, style, screen->view(), {"取消", "好的"});
        alert->showWithCompletion({});
        ui::processEvents();
        ASSERT_TRUE(ui::isShown(card(alert)));
        // Reads the card's corners at radius 8. White and the brand orange count as the card's own
        // colours, the orange covering style 2's title bar.
        const corners::Reading reading = corners::read(card(alert), kCardRadius, own);
        EXPECT_TRUE(reading.smooth()) << reading.text();
        delete alert;
    }
}
