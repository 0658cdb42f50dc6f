/*
 * Captures the work-order screens. These are an option list in single and multiple mode, a sample
 * photo view loaded from the backend, and the form holding every widget kind (at the top,
 * scrolled, and while typing). They also include the form when the in-city flag is "0" and the
 * submission result screen. SetUp gives every test a window rooted at a plain view controller with
 * a light grey background. Form tests replace that root with a navigation stack. pushForm serves
 * the form fixtures and answers before pushing the form, then waits until its bottom button
 * exists.
 */
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>

#include "../mytasks/FormFixtures.h"
#include "../mytasks/FormTestSupport.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/Multiselect.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/SubmitSuccessViewController.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/ImageView.h"
#include "platform/Keyboard.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/Gallery.h"
#include "support/TestImages.h"

class WorkOrderGalleryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        window = makeWindow();
        screen = new ViewController();
        window->setRootViewController(screen);
        screen->view()->setStyleSheet("background-color: #f0f0f0;");
    }
    Window* window = nullptr;
    ViewController* screen = nullptr;
};

TEST_F(WorkOrderGalleryTest, OptionList) {
    for (bool multiple : {false, true}) {
        // The panel is 80 px narrower than the window and 200 px tall, parented to the root view.
        // Single mode preselects index 1; multiple mode preselects indices 2 and 0, given out of
        // order.
        auto* panel = new Multiselect(
            QRect(0, 0, window->width() - 80, 200), {"超市", "便利店", "药店", "母婴店", "其他"},
            multiple, multiple ? QList<qint64>{2, 0} : QList<qint64>{1}, screen->view());
        panel->appearance().setRadius(5);
        panel->show();
        EXPECT_FALSE(saveToGallery(window, multiple ? "workorder_option_list_multiple"
                                                    : "workorder_option_list_single")
                         .isEmpty());
        // The first panel is hidden before the second is built, so each capture shows only one
        // list.
        panel->hidden();
    }
}

TEST_F(WorkOrderGalleryTest, SamplePhoto) {
    // The picture is painted here rather than read from a file: a sky gradient, a red front, an
    // orange sign band and a brown door.
    QImage picture(640, 360, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 360);
    sky.setColorAt(0, QColor(90, 160, 230));
    sky.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), sky);
    painter.fillRect(120, 120, 400, 240, QColor("#c0392b"));
    painter.fillRect(150, 140, 340, 50, QColor("#FF7403"));
    painter.fillRect(270, 230, 100, 130, QColor("#5d4037"));
    painter.end();
    const QByteArray bytes = testImages::pngBytes(picture);
    // The PNG bytes are captured by value, so the route keeps serving them after this function's
    // locals are gone.
    backend->route("/img/sample/door.png", [bytes](const backend::Request&) {
        return backend::Response::bytes(bytes, "image/png");
    });
    // Points the stored image base at the backend's img/ folder, so the model's relative
    // simpleimgurl of sample/door.png falls under the route registered above.
    UserDefaults::standardUserDefaults().setObject(backend->baseUrl() + "img/", "ImgURLHeader");
    auto model = std::make_shared<WidgetModel>(WidgetModel::widgetModelWithDictionary(
        {{"id", "9"},
         {"type", "img"},
         {"simpleimgurl", "sample/door.png"},
         {"text1", "请站在店门正前方，拍下完整的门头和店招"}}));
    auto* sample = ExmplePicView::exmplePicViewWithModel(model, screen->view());
    // Leaves a 64 px band at the top of the window above the sample view.
    sample->setGeometry(0, 64, window->width(), window->height() - 64);
    sample->show();
    // The picture arrives asynchronously, so the capture waits until the image view actually holds
    // one.
    ASSERT_TRUE(ui::waitUntil([&] { return !sample->exmpleImageView()->image().isNull(); }));
    EXPECT_FALSE(saveToGallery(window, "workorder_sample_photo").isEmpty());
}

namespace {
// A form of every widget kind, partly filled, pushed on a navigation stack.
OrderTableViewController* pushForm(FakeBackend& backend, NavigationController* navigation,
                                   const QString& inCity) {
    QJsonArray form = formFixtures::everyWidget();
    // Answers are keyed by widget id. Widget 3 gets "x,z", two options joined by a comma, and
    // widget 5 gets a date string.
    const QJsonObject answers{{"1", "南山科技园店"},
                              {"2", "b"},
                              {"3", "x,z"},
                              {"5", "2026-12-01"},
                              {"7", "店长说周末人多，陈列需补货。"}};
    // Form and answers are both served before the screen is pushed, so its first requests already
    // find them.
    formFixtures::serveForm(backend, form, formFixtures::text(answers));
    auto* screen = new OrderTableViewController();
    screen->setInstanceid("5001");
    screen->setPid("42");
    screen->setOrderName("门店陈列检查");
    // Passed through as given: FormWithEveryWidget uses "1" and FormOutsideThePromotionRange uses
    // "0".
    screen->setIsInCity(inCity);
    screen->setIsHaveGrid("0");
    navigation->pushViewController(screen, false);
    // A null bottom button is read as the form not yet built. The test records a failure instead
    // of aborting, so the screen is still returned.
    EXPECT_TRUE(ui::waitUntil([&] { return screen->bottomBtn() != nullptr; }));
    return screen;
}
}  // namespace

TEST_F(WorkOrderGalleryTest, FormWithEveryWidget) {
    // Prepares the backend's position answers before any form is created.
    formFixtures::settlePosition(*backend);
    auto* navigation = new NavigationController(new ViewController());
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    OrderTableViewController* form = pushForm(*backend, navigation, "1");
    EXPECT_FALSE(saveToGallery(window, "workorder_form").isEmpty());
    // Scrolls the content 260 px down, so the second capture shows widgets below the first
    // screenful.
    form->scrollView()->setContentOffset(QPointF(0, 260));
    EXPECT_FALSE(saveToGallery(window, "workorder_form_scrolled").isEmpty());
    // Typing: the keyboard at the bottom with the "完成" bar on it.
    auto* remark = form->scrollView()->contentView()->findChild<WidgetView*>("widget_7");
    ASSERT_NE(remark, nullptr);
    // Typing one character into the remark widget's text view brings up the keyboard that
    // visibleStandIn returns.
    typeText(remark->textView(), "补");
    ASSERT_NE(Keyboard::visibleStandIn(), nullptr);
    const QRect keyboard = ui::frameInWindow(Keyboard::visibleStandIn());
    // QRect bottom() is top + height − 1, so adding 1 gives the first row below. The wait passes
    // only once the form's keyboard top bar sits flush on the keyboard's top edge.
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ui::frameInWindow(form->keyboardTopView()).bottom() + 1 == keyboard.top(); }));
    EXPECT_FALSE(saveToGallery(window, "workorder_form_typing").isEmpty());
}

TEST_F(WorkOrderGalleryTest, FormOutsideThePromotionRange) {
    formFixtures::settlePosition(*backend);
    auto* navigation = new NavigationController(new ViewController());
    navigation->setNavigationBarHidden(true);
    window->setRootViewController(navigation);
    pushForm(*backend, navigation, "0");
    EXPECT_FALSE(saveToGallery(window, "workorder_form_gate").isEmpty());
}

TEST_F(WorkOrderGalleryTest, SubmissionResult) {
    auto* result = new SubmitSuccessViewController();
    result->setInstanceID("5001");
    result->setPid("42");
    result->setOrderName("门店陈列检查");
    result->setAuditStandard(
        "照片清晰，门头与海报同框，海报完整可见；陈列数量与照片一致。详情见 www.example.com/rules");
    // Presented modally from the root screen set up in SetUp.
    screen->presentViewController(result, false);
    ui::processEvents();
    EXPECT_FALSE(saveToGallery(window, "workorder_submission_result").isEmpty());
}
