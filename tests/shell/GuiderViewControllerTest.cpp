/*
 * Tests the first-run guide: a paging scroll view of three full-screen pictures chosen by window
 * size, a page indicator kept in step with swipes, and two buttons that push sign-in and
 * registration. showGuide builds a window, makes the guide the root of a navigation stack and
 * drains events. The fixture holds QPointers, so a guide built again inside a loop simply replaces
 * the one before it.
 */
#include <QLabel>
#include <QPushButton>

#include "account/LoginViewController.h"
#include "platform/NavigationController.h"
#include "platform/PageControl.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "registration/InputView.h"
#include "registration/RegistViewController.h"
#include "services/AppImages.h"
#include "shell/GuiderViewController.h"
#include "support/AppTest.h"

namespace {
// The share of pixels that differ between two pictures of one size (1 when the sizes differ).
double differingShare(const QImage& a, const QImage& b) {
    // A null picture or a size mismatch counts as fully different, so a picture that never loaded
    // fails any threshold below 1.
    if (a.size() != b.size() || a.isNull()) return 1;
    // Converting both to ARGB32 lets pixels be compared as plain values, whatever format each
    // picture was loaded in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            differing += x.pixel(column, row) != y.pixel(column, row);
    // Divides by the pixel count. A 375x667 page has 250125 pixels, so the 0.02 limit allows up to
    // 5002 that differ.
    return double(differing) / (qint64(x.width()) * x.height());
}
}  // namespace

class GuiderViewControllerTest : public AppTest {
protected:
    // The guide as the root of a plain navigation stack in a window of the given size.
    GuiderViewController* showGuide(const QSize& size = QSize(375, 667)) {
        Window* window = makeWindow(size);
        guide = new GuiderViewController();
        navigation = new NavigationController(guide);
        window->setRootViewController(navigation);
        ui::processEvents();
        return guide;
    }

    // Drags from the viewport centre by dx pixels; a negative dx is expected to move to the next
    // page.
    void swipe(int dx) {
        QWidget* viewport = guide->bgScrollView()->viewport();
        const QPoint centre = viewport->rect().center();
        ui::drag(viewport, centre, centre + QPoint(dx, 0));
    }

    QPointer<GuiderViewController> guide;
    QPointer<NavigationController> navigation;
};

TEST_F(GuiderViewControllerTest, ShowsThreePagesOfPicturesForTheScreenSize) {
    struct Case {
        QSize size;
        const char* sizeText;
    };
    // The size tag selects the picture set. 375x812 has no set of its own and is expected to reuse
    // the "4s" pictures.
    const Case cases[] = {{{320, 480}, "4s"},
                          {{320, 568}, "5s"},
                          {{375, 667}, "6s"},
                          {{414, 736}, "6p"},
                          {{375, 812}, "4s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeText);
        showGuide(c.size);
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        // The content is three window widths wide and one high, one page per picture.
        EXPECT_EQ(guide->bgScrollView()->contentSize(),
                  QSizeF(3 * c.size.width(), c.size.height()));
        EXPECT_TRUE(guide->bgScrollView()->isPagingEnabled());
        EXPECT_FALSE(guide->bgScrollView()->bounces());
        EXPECT_EQ(guide->pageControl()->numberOfPages(), 3);
        EXPECT_EQ(guide->pageControl()->currentPage(), 0);
        for (int page = 1; page <= 3; ++page) {
            auto* picture =
                ui::findByName<QLabel>(guide->view(), QString("guidePicture%1").arg(page));
            ASSERT_NE(picture, nullptr);
            // Picture n sits at x = (n - 1) * width; at 414 wide, the third starts at 828.
            EXPECT_EQ(picture->geometry(),
                      QRect((page - 1) * c.size.width(), 0, c.size.width(), c.size.height()));
            const QString name = QString("guider_%1_%2").arg(page).arg(c.sizeText);
            const QImage expected = AppImages::imageNamed(name).toImage();
            ASSERT_FALSE(expected.isNull()) << name.toStdString();
            // The pages behind the first come from the image loader's workers.
            if (page == 1) {
                ASSERT_FALSE(picture->pixmap().isNull());
            }
            ASSERT_TRUE(ui::waitUntil([&] { return !picture->pixmap().isNull(); }));
            // Drawn on another thread, the text's edges may differ in a few pixels.
            EXPECT_LT(differingShare(picture->pixmap().toImage(), expected), 0.02)
                << name.toStdString();
        }
        EXPECT_TRUE(ui::isShown(guide->nibRegisterButton()));
        EXPECT_TRUE(ui::isShown(guide->nibLoginButton()));
    }
}

TEST_F(GuiderViewControllerTest, IndicatorFollowsTheSwipes) {
    showGuide();
    const int width = Screen::width();
    // Each half-width drag is expected to settle one page further on.
    swipe(-width / 2);
    ASSERT_TRUE(ui::waitUntil([&] { return guide->pageControl()->currentPage() == 1; }));
    swipe(-width / 2);
    ASSERT_TRUE(ui::waitUntil([&] { return guide->pageControl()->currentPage() == 2; }));
    EXPECT_EQ(guide->bgScrollView()->contentOffset().x(), 2 * width);
    swipe(-width / 2);  // no page beyond the third
    // Waiting for the deceleration to end gives an overshoot its chance to move the indicator
    // before it is read.
    ASSERT_TRUE(ui::waitUntil([&] { return !guide->bgScrollView()->isDecelerating(); }));
    EXPECT_EQ(guide->pageControl()->currentPage(), 2);
    // Two backward swipes should take the indicator from page 2 back to page 0.
    swipe(width / 2);
    swipe(width / 2);
    ASSERT_TRUE(ui::waitUntil([&] { return guide->pageControl()->currentPage() == 0; }));
}

TEST_F(GuiderViewControllerTest, ButtonsPushRegistrationAndSignIn) {
    showGuide();
    ui::tap(guide->nibLoginButton());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<LoginViewController*>(navigation->topViewController()); }));
    // Pops without animation so the register tap reaches the guide again. The final stack size of
    // 2 then shows that the sign-in screen was not left behind.
    navigation->popViewController(false);
    ui::tap(guide->nibRegisterButton());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<RegistViewController*>(navigation->topViewController()); }));
    auto* regist = qobject_cast<RegistViewController*>(navigation->topViewController());
    // Registration is expected to start at its first step, asking for a mobile number.
    EXPECT_EQ(regist->currentStepIndex(), 0);
    EXPECT_EQ(regist->inputView()->inputType(), InputView::Mobile);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}
