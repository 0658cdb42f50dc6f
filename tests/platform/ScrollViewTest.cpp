/*
 * Drives ScrollView with simulated drags, taps, animated offsets and a wheel event, and checks the
 * content offset or zoom that results. It also checks the order of delegate calls, which the
 * Recorder keeps as text. Each test gets a 375x200 scroll view on a fresh window with the recorder
 * as its delegate, and tests clear recorder.events between steps that they compare.
 */
#include <QLabel>
#include <QWheelEvent>

#include "platform/ScrollView.h"
#include "platform/Window.h"
#include "support/AppTest.h"

namespace {
// Turns each delegate call into one line in events so that a test can compare the whole call order
// with one list. zoomView is what it hands back as the view to zoom, and null means none.
class Recorder : public ScrollViewDelegate {
public:
    QStringList events;
    QWidget* zoomView = nullptr;
    void scrollViewWillBeginDragging(ScrollView*) override { events.append("begin dragging"); }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override {
        events.append(decelerate ? "end dragging, moving on" : "end dragging");
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { events.append("end decelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView*) override {
        events.append("end animation");
    }
    QWidget* viewForZoomingInScrollView(ScrollView*) override { return zoomView; }
    void scrollViewDidZoom(ScrollView*) override { events.append("zoom"); }
};

class ScrollViewTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        scroll = new ScrollView(window);
        scroll->setGeometry(0, 0, 375, 200);
        scroll->setScrollDelegate(&recorder);
        scroll->show();
    }
    Window* window = nullptr;
    ScrollView* scroll = nullptr;
    Recorder recorder;
};

TEST_F(ScrollViewTest, ThreePagesSwipedStepByStepLikeACarousel) {
    scroll->setContentSize(QSizeF(3 * 375, 200));
    scroll->setPagingEnabled(true);
    scroll->setBounces(false);
    auto* page = new QLabel("centre", scroll->contentView());
    page->setGeometry(375, 0, 375, 200);
    scroll->setContentOffset(QPointF(375, 0));
    EXPECT_EQ(page->mapTo(scroll->viewport(), QPoint(0, 0)), QPoint(0, 0));

    // A drag of 150 points to the left, starting on the centre page at 375, is expected to settle
    // on the next page at 750 and to report an end that keeps moving, followed by the end of the
    // deceleration.
    ui::drag(scroll->viewport(), QPoint(300, 100), QPoint(150, 100));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), 750);
    EXPECT_EQ(recorder.events,
              QStringList({"begin dragging", "end dragging, moving on", "end decelerating"}));
    // Without bouncing the last page does not move past its edge.
    ui::drag(scroll->viewport(), QPoint(300, 100), QPoint(50, 100));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), 750);

    recorder.events.clear();
    // The animated move reports one end of animation. The plain move to 0 after it is expected to
    // add no event, so the list still holds that single entry.
    scroll->setContentOffset(QPointF(375, 0), true);
    EXPECT_EQ(recorder.events, QStringList({"end animation"}));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), 375);
    scroll->setContentOffset(QPointF(0, 0));
    EXPECT_EQ(recorder.events, QStringList({"end animation"}));
}

TEST_F(ScrollViewTest, ContentShorterThanTheViewSpringsBack) {
    scroll->setContentSize(QSizeF(375, 100));
    // The finger pulls the short content 100 points down past its top. After release the offset is
    // expected back at 0, and the last call must be the end of the deceleration.
    ui::drag(scroll->viewport(), QPoint(100, 50), QPoint(100, 150));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
    EXPECT_EQ(recorder.events.last(), "end decelerating");
    // A tap is no drag.
    recorder.events.clear();
    ui::tapAt(scroll->viewport(), QPoint(10, 10));
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(ScrollViewTest, ZoomScalesTheDelegatesViewWithinItsLimits) {
    auto* image = new QLabel(scroll->contentView());
    image->setGeometry(0, 0, 375, 200);
    scroll->setContentSize(QSizeF(375, 200));
    recorder.zoomView = image;
    scroll->setMaximumZoomScale(3);
    // Scale 2 doubles the frame of the delegate's view from 375x200 to 750x400, and the content
    // size follows it. Then 5 is clamped to the maximum of 3, and 0.2 to 1, the lower limit this
    // test never sets.
    scroll->setZoomScale(2);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 750, 400));
    EXPECT_EQ(scroll->contentSize(), QSizeF(750, 400));
    scroll->setZoomScale(5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    scroll->setZoomScale(0.2);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 375, 200));

    // A maximum of 1.001 lets a pinch change the picture by a thousandth at most.
    scroll->setMaximumZoomScale(1.001);
    // Control plus a vertical wheel delta of 120 acts as a pinch, and the scale stops at the
    // maximum of 1.001. The expected count of 4 covers every zoom reported since setUp, the
    // setZoomScale calls included.
    QWheelEvent wheel(QPointF(10, 10), scroll->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.001);
    EXPECT_EQ(recorder.events.count("zoom"), 4);
}
}  // namespace
