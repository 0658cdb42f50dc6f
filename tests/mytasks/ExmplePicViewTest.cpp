/*
 * Tests of the sample-picture overlay of a form image widget. The fixture builds a window of a
 * chosen screen size, a widget view for a shared model and the overlay above it. It wires the
 * upload callback to count calls and to check that the model and view it receives are the ones it
 * was given. Tests then read the overlay's sizes, load its picture through the fake backend, or
 * tap its upload and close buttons.
 */
#include <QLabel>
#include <QPushButton>

#include "FormTestSupport.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/WidgetModel.h"
#include "mytasks/WidgetView.h"
#include "platform/ImageView.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "support/AppTest.h"
#include "support/TestImages.h"

class ExmplePicViewTest : public AppTest {
protected:
    // Each call replaces window, model, widget and sample but not uploads, so the count carries
    // across calls within one test.
    ExmplePicView* show(const QJsonObject& definition, QSize screen = QSize(375, 667)) {
        window = makeWindow(screen);
        model = std::make_shared<WidgetModel>(WidgetModel::widgetModelWithDictionary(definition));
        // The widget view starts at y 64, the same top offset the overlay leaves.
        widget = new WidgetView(QRect(0, 64, screen.width(), 120), window);
        widget->setDataModel(model);
        sample = ExmplePicView::exmplePicViewWithModel(model);
        sample->setGeometry(0, 64, screen.width(), screen.height() - 64);
        sample->setWidgetView(widget);
        sample->setUploadCallBack([this](const std::shared_ptr<WidgetModel>& m, WidgetView* v) {
            ++uploads;
            EXPECT_EQ(m, model);
            EXPECT_EQ(v, widget);
        });
        sample->setParent(window);
        sample->show();
        return sample;
    }
    Window* window = nullptr;
    std::shared_ptr<WidgetModel> model;
    WidgetView* widget = nullptr;
    QPointer<ExmplePicView> sample;
    int uploads = 0;
};

TEST_F(ExmplePicViewTest, TheSampleIsSixteenToNineWithMarginsOfThirty) {
    // The picture width is the screen width less 30 on each side, and its height is 9/16 of that:
    // 375 gives 315, and 315 × 9 / 16 = 177.1875.
    const struct {
        QSize screen;
        double width;
        double height;
    } cases[] = {
        {{375, 667}, 315, 177.1875}, {{320, 568}, 260, 146.25}, {{414, 736}, 354, 199.125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        show({{"id", "9"}, {"type", "img"}, {"simpleimgurl", "s.png"}, {"text1", "门头全景"}},
             c.screen);
        EXPECT_EQ(sample->imageWidth(), c.width);
        EXPECT_EQ(sample->imageHeight(), c.height);
        EXPECT_EQ(sample->exmpleImageView()->x(), 30);
        EXPECT_EQ(sample->empleText()->text(), "门头全景");
        EXPECT_EQ(sample->geometry(), QRect(0, 64, c.screen.width(), c.screen.height() - 64));
        // The view keeps its origin and height and takes the screen width.
        sample->resize(100, 300);
        // The requested width of 100 is replaced by the screen width.
        EXPECT_EQ(sample->geometry(), QRect(0, 64, c.screen.width(), 300));
        // Deleting the window also deletes the widget view and the overlay, which are parented to
        // it, so the next case builds fresh ones.
        delete window;
    }
}

TEST_F(ExmplePicViewTest, LoadsTheSampleUnderTheImagePrefix) {
    backend->route("/img/samples/door.png", [](const backend::Request&) {
        return testImages::pngResponse(QColor("#3366cc"));
    });
    // The stored prefix plus simpleimgurl gives the routed path /img/samples/door.png, which
    // answers with a solid #3366cc image.
    UserDefaults::standardUserDefaults().setObject(backend->baseUrl() + "img/", "ImgURLHeader");
    show({{"id", "9"}, {"type", "img"}, {"simpleimgurl", "samples/door.png"}});
    ASSERT_TRUE(ui::waitUntil([&] { return !sample->exmpleImageView()->image().isNull(); }));
    EXPECT_EQ(sample->exmpleImageView()->image().toImage().pixelColor(4, 4), QColor("#3366cc"));
    EXPECT_EQ(sample->empleText()->text(), "") << "no caption";
}

TEST_F(ExmplePicViewTest, UploadCallsBackEachTimeAndCloseLeavesTheWidgetAsItWas) {
    show({{"id", "9"}, {"type", "img"}, {"simpleimgurl", "missing.png"}});
    tapThroughWindow(sample->uploadButton());
    tapThroughWindow(sample->uploadButton());
    EXPECT_EQ(uploads, 2);
    // The callback runs on each tap but does not close the overlay.
    EXPECT_TRUE(sample->isVisible()) << "the form removes it once a photo is picked";

    tapThroughWindow(sample->closeButton());
    EXPECT_TRUE(ui::waitUntil([&] { return sample.isNull(); }));
    EXPECT_EQ(uploads, 2);
    // Closing deletes the overlay, so the guarded sample turns null, and the widget's clear button
    // stays hidden.
    EXPECT_FALSE(widget->clearButton()->isVisible());

    // Without a widget view the upload button does nothing.
    show({{"id", "9"}, {"type", "img"}, {"simpleimgurl", "x.png"}});
    sample->setWidgetView(nullptr);
    tapThroughWindow(sample->uploadButton());
    // The second show does not reset uploads, so the count stays at the earlier 2.
    EXPECT_EQ(uploads, 0 + 2);
}
