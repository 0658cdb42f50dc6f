/*
 * These tests cover the photo widget of OrderTableViewController. A form with one "img" widget, id
 * "6", is served by the fake back end, pushed on a navigation stack, and driven by taps through
 * the window. Setup fixes the clock and the position, points the camera at a plain blue 750 x 1000
 * picture, and routes a sample image. A taken photo is uploaded to FakeStorage, and the object's
 * key becomes answer "6" beside "6@time" and "6@location" in infoDic. Two tests hold back a stored
 * photo's download, to check that a late arrival does not overwrite a slot that was cleared or
 * given a new photo meanwhile.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include "FormFixtures.h"
#include "FormTestSupport.h"
#include "kits/ImageLoader.h"
#include "kits/ImagePickerController.h"
#include "kits/LocationKit.h"
#include "mytasks/ExmplePicView.h"
#include "mytasks/OrderTableViewController.h"
#include "mytasks/PickPhotoViewController.h"
#include "mytasks/WidgetView.h"
#include "platform/AlertController.h"
#include "platform/Clock.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/Window.h"
#include "services/VTAlertView.h"
#include "services/VTNetworkingTool.h"
#include "support/AppTest.h"
#include "support/FakeStorage.h"
#include "support/TestImages.h"

using formFixtures::kAddress;
using formFixtures::serveForm;
using formFixtures::settlePosition;
using formFixtures::store;
using formFixtures::text;

class OrderTableViewControllerPhotoTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // FakeStorage sits on the same back end, so each upload becomes one of its objects and its
        // key can be compared with the answer.
        storage = std::make_unique<FakeStorage>(*backend);
        store("userID", "7");
        settlePosition(*backend);
        // The fixed clock gives the "2026-12-13 09:30" expected in 6@time, which is written
        // without seconds.
        Clock::setNowForTesting(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
        // The camera sees a plain blue 750 x 1000 picture.
        const QString path = homePath() + "/camera.png";
        QImage seen(750, 1000, QImage::Format_RGB32);
        seen.fill(QColor(0, 0, 255));
        seen.save(path);
        // The ini setting points the camera at the saved file. sync() writes it before any form
        // opens.
        QSettings ini(homePath() + "/vantiro.ini", QSettings::IniFormat);
        ini.setValue("VANTIRO_CAMERA_SOURCE", path);
        ini.sync();
        // The sample route serves the picture that simpleimgurl "samples/door.png" names under the
        // images base URL.
        backend->route("/images/samples/door.png", [](const backend::Request&) {
            return testImages::pngResponse(QColor("#3366cc"));
        });
        window = makeWindow();
        root = new ViewController();
        navigation = new NavigationController(root);
        navigation->setNavigationBarHidden(
            true);  // as the app's stacks: the screens draw their own
        window->setRootViewController(navigation);
    }
    void TearDown() override {
        // The clock is reset so that later tests see real time.
        Clock::resetForTesting();
        AppTest::TearDown();
    }
    void open(const QJsonObject& photo, const QJsonValue& caseJson = QJsonValue()) {
        // Whatever is passed in, the definition gets id "6" and type "img". caseJson carries any
        // stored answers.
        QJsonObject definition = photo;
        definition["id"] = "6";
        definition["type"] = "img";
        serveForm(*backend, QJsonArray{definition}, caseJson, backend->baseUrl() + "images/");
        form = new OrderTableViewController();
        form->setInstanceid("5001");
        form->setPid("42");
        form->setIsInCity("1");
        form->setIsHaveGrid("1");
        navigation->pushViewController(form, true);
        // The bottom button appears only once the form's answer has built the widgets, so slot is
        // read after it.
        ASSERT_TRUE(ui::waitUntil([&] { return form->bottomBtn() != nullptr; }));
        slot = form->widgetViewAt(0);
    }
    // A missing key reads as an empty string.
    QString answer(const QString& key) const { return form->infoDic().value(key).toString(); }
    ViewController* presented() const { return form->presentedViewController(); }
    // Takes a photo through the action sheet and the camera.
    void takePhoto() {
        ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "拍照") != nullptr; }));
        tapThroughWindow(ui::findByText(window, "拍照"));
        auto* picker = qobject_cast<ImagePickerController*>(presented());
        ASSERT_NE(picker, nullptr);
        tapThroughWindow(ui::findByText(picker->view(), "拍照"));
    }
    bool uploaded() {
        // The key is written only after the upload succeeds, so a non-empty answer marks the
        // upload as done.
        return ui::waitUntil([&] { return !answer("6").isEmpty(); });
    }
    // Opens a form whose photo widget holds the stored photo `key`, a red picture whose
    // download the back end holds until released.
    void openWithStoredPhotoOnItsWay(const QString& key) {
        backend->route("/images/" + key, [](const backend::Request&) {
            backend::Response picture = testImages::pngResponse(QColor(255, 0, 0));
            // A held response waits until releaseHeld(), which keeps the stored photo on its way.
            picture.held = true;
            return picture;
        });
        open({{"isshowmark", false}}, text(QJsonObject{{"6", key}}));
        // One held download confirms that the stored photo was requested and has not landed yet.
        ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    }
    // Lets the stored photo's download land, and waits until the loader has handed it on.
    void landStoredPhoto(const QString& key) {
        backend->releaseHeld();
        const QUrl url(backend->baseUrl() + "images/" + key);
        ASSERT_TRUE(
            ui::waitUntil([&] { return !ImageLoader::shared().memoryImage(url).isNull(); }));
        ui::processEvents();
    }
    // The colour in the middle of the photo slot as drawn.
    QColor slotMiddle() const {
        const QImage shown = slot->imageView()->image().toImage();
        // The check reads the pixel at the centre of the image as the slot draws it, not the
        // uploaded file.
        return shown.isNull() ? QColor() : shown.pixelColor(shown.rect().center());
    }
    // The loose thresholds allow for scaling and compression of the pure colours.
    static bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
    static bool isBlue(const QColor& c) { return c.blue() > 200 && c.red() < 40; }
    // Submits the form and returns the answers it sent.
    QJsonObject submitted() {
        // The success reply is set before the tap so that the request finds it.
        backend->replyEnvelope("Case/subCase", 0, "提交成功");
        tapThroughWindow(form->bottomBtn());
        VTAlertView* confirm = nullptr;
        EXPECT_TRUE(ui::waitUntil([&] { return (confirm = window->findChild<VTAlertView*>()); }));
        // If the confirmation never shows, an empty object is returned and the caller's comparison
        // fails.
        if (!confirm) return {};
        tapThroughWindow(ui::findByText(confirm, "确认提交"));
        EXPECT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/subCase") == 1; }));
        // caseJson is itself a JSON string inside the body, so it is parsed a second time.
        return QJsonDocument::fromJson(
                   backend->lastApiBody("Case/subCase").value("caseJson").toString().toUtf8())
            .object();
    }

    std::unique_ptr<FakeStorage> storage;
    Window* window = nullptr;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    OrderTableViewController* form = nullptr;
    WidgetView* slot = nullptr;
};

TEST_F(OrderTableViewControllerPhotoTest,
       TheSampleComesFirstThenTheCameraTheWatermarkAndTheUpload) {
    open({{"simpleimgurl", "samples/door.png"},
          {"text1", "拍下门头"},
          {"isshowmark", true},
          {"isgallery", false}});
    // Even with location denied, the sample path leads on to the camera.
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::Denied);
    tapThroughWindow(slot->imageView());
    ExmplePicView* sample = form->exmpleView();
    ASSERT_NE(sample, nullptr);
    // The sample view covers the 375 x 667 window below the 64-point top bar.
    EXPECT_EQ(sample->geometry(), QRect(0, 64, 375, 667 - 64));
    EXPECT_EQ(sample->empleText()->text(), "拍下门头");
    tapThroughWindow(sample->uploadButton());
    // With isgallery false, the action sheet offers the camera alone.
    EXPECT_EQ(ui::findByText(window, "从相册选择"), nullptr) << "camera only";
    takePhoto();
    ASSERT_TRUE(uploaded());
    EXPECT_EQ(form->exmpleView(), nullptr) << "the sample goes once the photo is taken";
    ASSERT_EQ(storage->objects().size(), 1);
    const FakeStorage::StoredObject object = storage->objects().first();
    EXPECT_EQ(answer("6"), object.key);
    // The location comes from the position settled in SetUp.
    EXPECT_EQ(answer("6@time"), "2026-12-13 09:30");
    EXPECT_EQ(answer("6@location"), QString::fromUtf8(kAddress));
    EXPECT_TRUE(slot->clearButton()->isVisible());

    // The watermark lies in the box (10, 900, 730, 90): red there, plain blue above it.
    const QImage sent = QImage::fromData(object.body);
    ASSERT_EQ(sent.size(), QSize(750, 1000));
    bool red = false;
    for (int y = 900; y < 990 && !red; ++y)
        for (int x = 10; x < 740 && !red; ++x) {
            const QColor c = sent.pixelColor(x, y);
            red = c.red() > 180 && c.blue() < 90;
        }
    EXPECT_TRUE(red);
    const QColor above = sent.pixelColor(375, 500);
    EXPECT_TRUE(above.blue() > 200 && above.red() < 40);
}

TEST_F(OrderTableViewControllerPhotoTest,
       APhotoWithoutMarkIsSentAsTakenAndClearingEmptiesAllThree) {
    // An empty stored address and an empty formatted_address from the reverse lookup leave
    // 6@location empty, even though a city comes back.
    store("Address", "");
    backend->route("/map/regeo", [](const backend::Request&) {
        return backend::Response::json(
            {{"status", 0},
             {"result", QJsonObject{{"formatted_address", ""}, {"city", "深圳市"}}}});
    });
    open({{"isshowmark", false}});
    tapThroughWindow(slot->imageView());
    // Without isgallery the album option is offered.
    EXPECT_NE(ui::findByText(window, "从相册选择"), nullptr) << "the album is allowed";
    takePhoto();
    ASSERT_TRUE(uploaded());
    const QImage sent = QImage::fromData(storage->objects().first().body);
    // (100, 950) lies where a watermark would be drawn, yet it stays blue.
    const QColor bottom = sent.pixelColor(100, 950);
    EXPECT_TRUE(bottom.blue() > 200 && bottom.red() < 40) << "no watermark";
    EXPECT_EQ(answer("6@time"), "2026-12-13 09:30");
    EXPECT_EQ(answer("6@location"), "");

    // Clearing empties the key, the time and the place together, and hides the clear button.
    tapThroughWindow(slot->clearButton());
    EXPECT_EQ(answer("6"), "");
    EXPECT_EQ(answer("6@time"), "") << "a cleared photo takes its time and place along";
    EXPECT_EQ(answer("6@location"), "");
    EXPECT_FALSE(slot->clearButton()->isVisible());
}

TEST_F(OrderTableViewControllerPhotoTest,
       ATakenPhotoShowsAtTheSlotsOwnPixelsAndTheViewerOpensOnTheWholePhoto) {
    open({{"isshowmark", false}});
    ImageView* shown = slot->imageView();
    const qint64 placeholder = shown->image().cacheKey();
    tapThroughWindow(shown);
    takePhoto();
    ASSERT_TRUE(uploaded());
    // Pixels are the slot's size times the device pixel ratio. The shown image must match this
    // exactly rather than keep the 750 x 1000 size.
    const QSize pixels = (QSizeF(shown->size()) * shown->devicePixelRatioF()).toSize();
    ASSERT_TRUE(ui::waitUntil([&] {
        return shown->image().cacheKey() != placeholder && shown->image().size() == pixels;
    })) << "drawn without scaling, not the "
        << shown->image().width() << " x " << shown->image().height() << " photo";
    const QColor middle =
        shown->image().toImage().pixelColor(pixels.width() / 2, pixels.height() / 2);
    EXPECT_TRUE(middle.blue() > 200 && middle.red() < 40);

    // A second tap on a filled slot opens the viewer, which still holds the full photo.
    tapThroughWindow(shown);
    auto* viewer = qobject_cast<PickPhotoViewController*>(presented());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->image().size(), QSize(750, 1000)) << "the viewer shows the whole photo";
}

TEST_F(OrderTableViewControllerPhotoTest, ATakenPhotoOpensTheViewerAndARetakeReplacesItsAnswers) {
    // With a stored photo the tap goes to the viewer rather than the camera. Denied location does
    // not stop it, even though isshowmark is set.
    open({{"isshowmark", true}}, text(QJsonObject{{"6", "upload/old.jpg"}, {"6@time", "昨天"}}));
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::Denied);
    tapThroughWindow(slot->imageView());
    auto* viewer = qobject_cast<PickPhotoViewController*>(presented());
    ASSERT_NE(viewer, nullptr) << "the viewer opens even without location";
    EXPECT_TRUE(viewer->isShowMark());
    EXPECT_TRUE(viewer->allowFromPhone());
    // The delegate method is called directly, as the viewer would call it, so a retake's key, time
    // and place replace all three answers.
    form->didChangeImageForView(slot, *form->widgetArray().first(),
                                QImage(8, 8, QImage::Format_RGB32), "upload/new.jpg",
                                "2026-12-13 09:31", "新地址");
    EXPECT_EQ(answer("6"), "upload/new.jpg");
    EXPECT_EQ(answer("6@time"), "2026-12-13 09:31");
    EXPECT_EQ(answer("6@location"), "新地址");
}

TEST_F(OrderTableViewControllerPhotoTest, AMarkedPhotoWithoutSampleNeedsTheLocation) {
    open({{"isshowmark", true}});
    LocationKit::shared().setAuthorizationStatusForTesting(
        LocationKit::AuthorizationStatus::Denied);
    tapThroughWindow(slot->imageView());
    auto* alert = window->findChild<AlertController*>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "该照片需要添加位置水印，请在【设置】中打开Tavik定位服务");
    EXPECT_EQ(ui::findByText(window, "拍照"), nullptr) << "no picker";
}

TEST_F(OrderTableViewControllerPhotoTest, AFailedUploadChangesNothing) {
    open({});
    // Every put fails with 500, so the upload ends in the failure toast within the 15-second wait
    // and leaves the answers empty.
    storage->failPuts(backend::Response::bytes("", "text/plain", 500));
    tapThroughWindow(slot->imageView());
    takePhoto();
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("上传失败"); }, 15000));
    EXPECT_EQ(answer("6"), "");
    EXPECT_EQ(answer("6@time"), "");
    EXPECT_FALSE(slot->clearButton()->isVisible());
}

// The slot cleared while its stored photo is still on its way: the photo, when it lands,
// does not come back, and what is sent is the empty slot.
TEST_F(OrderTableViewControllerPhotoTest, AStoredPhotoLandingAfterTheSlotWasClearedStaysAway) {
    openWithStoredPhotoOnItsWay("upload/cleared.png");
    ASSERT_TRUE(slot->clearButton()->isVisible());
    tapThroughWindow(slot->clearButton());
    EXPECT_EQ(answer("6"), "");

    landStoredPhoto("upload/cleared.png");
    // The red stored photo must not reach the slot once it lands, and the clear button stays
    // hidden.
    EXPECT_FALSE(isRed(slotMiddle())) << "the cleared photo came back";
    EXPECT_FALSE(slot->clearButton()->isVisible());
    // The submission sends the empty slot.
    EXPECT_EQ(submitted().value("6"), "");
}

// A new photo taken through the viewer while the stored one is still on its way: the new one
// stays in the slot when the old one lands, and it is the one sent.
TEST_F(OrderTableViewControllerPhotoTest, AStoredPhotoLandingAfterANewPhotoLeavesTheNewOne) {
    openWithStoredPhotoOnItsWay("upload/replaced.png");
    tapThroughWindow(slot->imageView());
    auto* viewer = qobject_cast<PickPhotoViewController*>(presented());
    ASSERT_NE(viewer, nullptr);
    // The viewer's pick button can take a moment to show, so the test waits for it.
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(viewer->pickBtn()); }));
    tapThroughWindow(viewer->pickBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::findByText(window, "拍照") != nullptr; }));
    tapThroughWindow(ui::findByText(window, "拍照"));
    // The camera is presented by the viewer, not by the form.
    auto* camera = qobject_cast<ImagePickerController*>(viewer->presentedViewController());
    ASSERT_NE(camera, nullptr);
    tapThroughWindow(ui::findByText(camera->view(), "拍照"));
    // The new photo is the only stored object, so its key is the one the answer must hold.
    ASSERT_TRUE(ui::waitUntil([&] { return storage->objects().size() == 1; }));
    const QString taken = storage->objects().first().key;
    ASSERT_TRUE(ui::waitUntil([&] { return answer("6") == taken; }));
    tapThroughWindow(viewer->closeBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return presented() == nullptr; }));
    // The slot shows the new blue photo before the old download is released.
    ASSERT_TRUE(ui::waitUntil([&] { return isBlue(slotMiddle()); }));

    landStoredPhoto("upload/replaced.png");
    EXPECT_TRUE(isBlue(slotMiddle())) << "the replaced photo came back";
    EXPECT_EQ(submitted().value("6"), taken);
}
