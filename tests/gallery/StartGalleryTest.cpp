/*
 * Renders the first-run guide pages at three sizes and the launch screen at two. For the guide,
 * the test waits until every page's picture label has a pixmap, then moves the pager to each page
 * in turn and saves it. The launch screen is shown with the stored network status set to "NO".
 */
#include <QLabel>

#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "shell/GuiderViewController.h"
#include "shell/LaunchViewController.h"
#include "support/AppTest.h"
#include "support/Gallery.h"

class StartGalleryTest : public AppTest {};

TEST_F(StartGalleryTest, GuidePages) {
    for (const QSize& size : {QSize(320, 480), QSize(375, 667), QSize(414, 736)}) {
        Window* window = makeWindow(size);
        auto* guide = new GuiderViewController();
        window->setRootViewController(new NavigationController(guide));
        // The pages behind the first arrive from the image loader's workers.
        for (int page = 1; page <= GuiderViewController::kPages; ++page) {
            auto* picture =
                ui::findByName<QLabel>(guide->view(), QString("guidePicture%1").arg(page));
            ASSERT_NE(picture, nullptr);
            ASSERT_TRUE(ui::waitUntil([picture] { return !picture->pixmap().isNull(); }));
        }
        for (int page = 0; page < GuiderViewController::kPages; ++page) {
            // Page n sits n window widths along, e.g. x=750 for the third page at 375 wide. The
            // page control is set alongside the offset so that its dots match.
            guide->bgScrollView()->setContentOffset(QPointF(page * size.width(), 0));
            guide->pageControl()->setCurrentPage(page);
            const QString name =
                QString("start_guide_%1_%2x%3").arg(page + 1).arg(size.width()).arg(size.height());
            EXPECT_FALSE(saveToGallery(window, name).isEmpty());
        }
    }
}

TEST_F(StartGalleryTest, LaunchScreen) {
    // Without network the screen shows its launch image until its next turn.
    UserDefaults::standardUserDefaults().setObject("NO", "kNetStatus");
    for (const QSize& size : {QSize(320, 568), QSize(375, 667)}) {
        Window* window = makeWindow(size);
        window->setRootViewController(new LaunchViewController());
        EXPECT_FALSE(saveToGallery(
                         window, QString("start_launch_%1x%2").arg(size.width()).arg(size.height()))
                         .isEmpty());
    }
}
