/*
 * Drives the store-details screen on the shared profile-editor fixture. Each test opens it with a
 * name, an address, an empty industry and a store-photo JSON text, then checks the row texts, the
 * three photo slots, and what goes to the profile-update path and to the two callbacks. A photo
 * text maps the slot numbers "1" to "3" to addresses. The screen keeps full addresses, sends them
 * to the back end without kBase, and reports them back with kBase. Helpers read cells by row in
 * section 0, and the photo cell is row 3.
 */
#include <QBuffer>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "account/OtherViewController.h"
#include "account/PhotoCell.h"
#include "account/ProfileEditorsSupport.h"
#include "account/ProfilePhotos.h"
#include "account/ProfileUpdatePath.h"
#include "account/SotreNameViewController.h"
#include "account/TextInput.h"
#include "services/AppImages.h"
#include "services/KRPhotoBrower.h"
#include "support/FakeStorage.h"

namespace {
// Base put in front of stored keys: it is stripped before sending and added when reporting, as the
// deletion test traces.
const QString kBase = "http://img.example/";

// Text that is not a JSON object gives an empty object, so a bad body fails the key comparisons
// instead of crashing.
QJsonObject parsed(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object();
}
}  // namespace

class OtherViewControllerTest : public ProfileEditorsTest {
protected:
    // Each call builds a new screen, so a test that reopens it must first pop the old one. Name
    // edits get a "name:" prefix so they can be told apart in the list. ASSERT_NO_FATAL_FAILURE
    // passes on a failed wait inside open.
    void openWith(const QString& storePhoto, const QString& address = "科技园") {
        screen = new OtherViewController();
        screen->setStoreName("小店");
        screen->setStoreAddress(address);
        screen->setStoreIndustry("");
        screen->setStorePhoto(storePhoto);
        screen->setOssBaseUrl(kBase);
        screen->setNameCallBack([this](const QString& text) { reports.append("name:" + text); });
        screen->setPhotoCallBack([this](const QString& text) { photoReports.append(text); });
        ASSERT_NO_FATAL_FAILURE(open(screen));
    }
    PhotoCell* photoCell() const {
        return static_cast<PhotoCell*>(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 3}));
    }
    // Row 0 is the industry, row 1 the address and row 2 the name, as the first test reads them.
    QString detail(int row) const {
        return screen->tableView()
            ->cellForRowAtIndexPath(IndexPath{0, row})
            ->detailTextLabel()
            ->text();
    }
    // A slot counts as filled when its clear button shows.
    bool markShown(int slot) const { return ui::isShown(photoCell()->clearButton(slot)); }

    // A QPointer becomes null when popping the navigation stack deletes the screen.
    QPointer<OtherViewController> screen;
    QStringList reports;
    QStringList photoReports;
};

TEST_F(OtherViewControllerTest, RowsShowTheStoreValuesAndEmptySlots) {
    ASSERT_NO_FATAL_FAILURE(openWith(""));
    EXPECT_EQ(detail(0), "未填写");
    EXPECT_EQ(detail(1), "科技园");
    EXPECT_EQ(detail(2), "小店");
    // The photo row is 120 high: 20 above and 20 below an 80-point slot, which matches the slot's
    // y of 20.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath(IndexPath{0, 3}).height(), 120);
    const QImage empty = AppImages::imageNamed("UploadPhotos").toImage();
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_FALSE(markShown(slot));
        EXPECT_EQ(photoCell()->imageView(slot)->pixmap().toImage(), empty);
    }
    // Slots of (375 - 135) / 3 points after the caption.
    EXPECT_EQ(photoCell()->imageView(1)->geometry(), QRect(100, 20, 80, 80));
    // Slot 1 at x 100 and slot 3 at 280 put the slots 90 apart, which leaves 10 points between
    // 80-point squares.
    EXPECT_EQ(photoCell()->imageView(3)->geometry(), QRect(280, 20, 80, 80));
    navigation->popToRootViewController(false);

    // 15 characters show whole; 16 show 14 and "...".
    ASSERT_NO_FATAL_FAILURE(openWith("", QString("一二三四五六七八九十一二三四五")));
    EXPECT_EQ(detail(1), "一二三四五六七八九十一二三四五");
    navigation->popToRootViewController(false);
    ASSERT_NO_FATAL_FAILURE(openWith("", QString("一二三四五六七八九十一二三四五六")));
    EXPECT_EQ(detail(1), "一二三四五六七八九十一二三四...");
}

// Slot 2 is used so the test can check that only that key is sent and only its clear button
// appears.
TEST_F(OtherViewControllerTest, APickedPhotoIsUploadedAndSavedByItsKey) {
    profilephotos::useCamera(homePath());
    FakeStorage storage(*backend);
    ASSERT_NO_FATAL_FAILURE(openWith(""));
    ui::tapOnWindow(photoCell()->imageView(2));
    ASSERT_TRUE(profilephotos::takePhoto(window));
    // The update carries the photo map as JSON text under storePhoto, holding just the new slot.
    // Its value is the key of the object uploaded to the tk-image bucket, and userId comes from
    // the fixture's stored user ID.
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    const QJsonObject sent = backend->lastApiBody(kProfileUpdate);
    EXPECT_EQ(sent.value("userId"), 10001);
    const QJsonObject photos = parsed(sent.value("storePhoto").toString());
    ASSERT_EQ(photos.keys(), QStringList{"2"});
    const QString key = photos.value("2").toString();
    EXPECT_TRUE(storage.object("tk-image", key).has_value());
    ASSERT_TRUE(ui::waitUntil([&] { return markShown(2); }));
    EXPECT_FALSE(markShown(1));
    ASSERT_EQ(photoReports.size(), 1);
    // The callback gets the same key with kBase in front.
    EXPECT_EQ(parsed(photoReports[0]), (QJsonObject{{"2", kBase + key}}));

    // A filled slot shows its picture full screen and never opens the picker.
    ui::tapOnWindow(photoCell()->imageView(2));
    EXPECT_NE(window->findChild<KRPhotoBrower*>(), nullptr);
    EXPECT_EQ(ui::findByText(window, "拍照"), nullptr);
}

TEST_F(OtherViewControllerTest, AStorePhotoCoversItsSquareSlotWithoutStretching) {
    // A wide photo of three bands: only its middle band fits a square slot.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int x = 100; x < 300; ++x)
        for (int y = 0; y < 100; ++y) wide.setPixelColor(x, y, x < 200 ? Qt::green : Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    wide.save(&buffer, "PNG");
    backend->route("/images/wide.png", [png](const backend::Request&) {
        return backend::Response::bytes(png, "image/png");
    });
    const QString url = backend->baseUrl() + "images/wide.png";
    ASSERT_NO_FATAL_FAILURE(openWith(OtherViewController::dictionaryToJson({{"1", url}})));
    QLabel* slot = photoCell()->imageView(1);
    ASSERT_TRUE(ui::waitUntil([&] { return !slot->pixmap().isNull(); }));
    // Lets the slot repaint after its pixmap arrives, so the grab shows the picture.
    ui::processEvents();
    const QImage shown = slot->grab().toImage();
    // The 80-point square scales the 300x100 picture to 240x80 and centres it, which shows x 80 to
    // 160 of the scaled image: exactly the green band. A stretched picture would put red or blue
    // in the corners.
    for (const QPoint at : {QPoint(2, 2), QPoint(shown.width() / 2, shown.height() / 2),
                            QPoint(shown.width() - 3, shown.height() - 3)})
        EXPECT_EQ(shown.pixelColor(at), QColor(Qt::green)) << at.x() << "," << at.y();
    // The viewer still gets the whole photo.
    EXPECT_EQ(slot->pixmap().size(), QSize(300, 100));
}

TEST_F(OtherViewControllerTest, DeletingSendsTheOtherKeysAndARefusalKeepsTheSlots) {
    // Slot 3 has no kBase, so stripping removes the base only where it is present, while reporting
    // adds it to every non-empty value.
    const QJsonObject given{
        {"1", kBase + "upload/a.jpg"}, {"2", kBase + "upload/b.jpg"}, {"3", "elsewhere/c.jpg"}};
    ASSERT_NO_FATAL_FAILURE(openWith(OtherViewController::dictionaryToJson(given)));
    EXPECT_TRUE(markShown(1) && markShown(2) && markShown(3));

    // Refused: nothing changes on screen or in what is kept, nobody is told.
    backend->replyEnvelope(kProfileUpdate, 1);
    ui::tapOnWindow(photoCell()->clearButton(1));
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    EXPECT_TRUE(ui::toasts().contains("保存失败,请重试!"));
    EXPECT_TRUE(markShown(1));
    EXPECT_EQ(screen->storeImageDic(), given);
    EXPECT_TRUE(photoReports.isEmpty());

    // With the envelope back at 0 the same tap succeeds, and this is the second request.
    backend->replyEnvelope(kProfileUpdate, 0);
    ui::tapOnWindow(photoCell()->clearButton(1));
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 2));
    // The cleared slot is sent as an empty value rather than dropped, and slot 2 goes without
    // kBase.
    EXPECT_EQ(parsed(backend->lastApiBody(kProfileUpdate).value("storePhoto").toString()),
              (QJsonObject{{"1", ""}, {"2", "upload/b.jpg"}, {"3", "elsewhere/c.jpg"}}));
    ASSERT_TRUE(ui::waitUntil([&] { return !markShown(1); }));
    ASSERT_EQ(photoReports.size(), 1);
    EXPECT_EQ(
        parsed(photoReports[0]),
        (QJsonObject{{"1", ""}, {"2", kBase + "upload/b.jpg"}, {"3", kBase + "elsewhere/c.jpg"}}));
}

TEST_F(OtherViewControllerTest, ABrokenPhotoTextGivesEmptySlotsAndEditorsReportBack) {
    // Text that is not JSON leaves the photo map empty instead of failing the open.
    ASSERT_NO_FATAL_FAILURE(openWith("{not json"));
    EXPECT_TRUE(screen->storeImageDic().isEmpty());
    EXPECT_FALSE(markShown(1));

    // Row 2 opens the name editor, filled in with the current name.
    ui::tapOnWindow(screen->tableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<SotreNameViewController*>(top()); }));
    auto* editor = qobject_cast<SotreNameViewController*>(top());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(editor->view()); }));
    EXPECT_EQ(editor->field()->text(), "小店");
    editor->field()->setText("大店");
    tapButton("保存");
    ASSERT_TRUE(waitForRequests(kProfileUpdate, 1));
    // After the update request the editor pops back, and then the row and the name callback both
    // carry the new text.
    ASSERT_TRUE(ui::waitUntil([&] { return top() == screen; }));
    EXPECT_EQ(detail(2), "大店");
    EXPECT_EQ(reports, QStringList{"name:大店"});
}
