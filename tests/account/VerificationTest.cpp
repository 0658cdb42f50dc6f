/*
 * Tests the real-name verification flow opened from the signed-in tab's row at section 1, row 0.
 * The profile's authenticationState decides which screen opens: "0" and "2" open the photo screen,
 * "3" the under-review screen and "1" the verified screen. The fixture installs a fake camera and
 * fake object storage and makes profile updates succeed. Helpers reach each picture slot by tag,
 * scroll it into view, and wait for an upload's outcome through the slot's progress strips. The
 * tests cover slot layout, upload rules, uploads outliving their screen, the detail confirmation
 * and submission, the state screens, and how ID numbers are masked.
 */
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include "account/AuthSuccessViewController.h"
#include "account/AuthenticationViewController.h"
#include "account/DetailSureViewController.h"
#include "account/ProfilePhotos.h"
#include "account/ProfileUpdatePath.h"
#include "account/RealNameViewController.h"
#include "account/SignedInTabs.h"
#include "account/TextInput.h"
#include "account/UploadSuccessViewController.h"
#include "account/UserInfoViewController.h"
#include "kits/ObjectStorageClient.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "services/KRPhotoBrower.h"
#include "services/Look.h"
#include "services/VTImageUploadTool.h"
#include "shell/CustomNaviBar.h"
#include "support/Corners.h"
#include "support/FakeStorage.h"

using backend::Response;

namespace {
// Back-end path of the submission for review; replies are registered on it and its calls are
// counted.
constexpr const char* kAuthentication = "User/authentication";

// Builds a profile answer whose verification state, verified name and ID number vary per test. Sex
// "1" shows as 女 on the detail screen.
QJsonObject verificationProfile(const QJsonValue& state, const QJsonValue& name = "张三",
                                const QJsonValue& number = "110101199003070011") {
    return {{"usrName", "张三"},
            {"sex", "1"},
            {"birth", "1990-03-07"},
            {"authenticationState", state},
            {"authenticationUserName", name},
            {"codeNbr", number}};
}
}  // namespace

// The real-name verification as the "我的" tab opens it from its row "个人资料认证".
class VerificationTest : public SignedInTabsTest {
protected:
    // Runs the base SetUp first because the fake storage is built on the back end it creates.
    void SetUp() override {
        SignedInTabsTest::SetUp();
        profilephotos::useCamera(homePath());
        storage = std::make_unique<FakeStorage>(*backend);
        backend->replyEnvelope(kProfileUpdate, 0);
    }
    // Waits for the tab's person to load, so the row tap acts on the fetched verification state
    // and not a default one.
    void openIdentity(const QJsonObject& answer) {
        backend->replyEnvelope("User/GetDetailUsrMsg", 0, "", answer);
        install();
        ASSERT_NE(my, nullptr);
        ASSERT_TRUE(ui::waitUntil([&] { return my->person() != nullptr; }));
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{1, 0}));
        ASSERT_TRUE(ui::waitUntil([&] { return top() != my && ui::isShown(top()->view()); }));
    }
    // Returns nullptr when the top screen is not the photo screen, for example on the state
    // screens.
    AuthenticationViewController* photos() const {
        return qobject_cast<AuthenticationViewController*>(top());
    }
    // The front and back tags map to their slots, and any other tag maps to the hand slot.
    QLabel* slot(int tag) const {
        return tag == AuthenticationViewController::kFrontTag  ? photos()->imageFront()
               : tag == AuthenticationViewController::kBackTag ? photos()->imageBack()
                                                               : photos()->imageHand();
    }
    void tapSlot(int tag) {
        QLabel* s = slot(tag);
        // Tag 9003 scrolls the content down 200 points first and every other tag scrolls back to
        // the top, so the slot's tap button is on screen before it is tapped.
        photos()->scrollView()->setContentOffset(QPointF(0, tag == 9003 ? 200 : 0));
        ui::tapOnWindow(s->findChild<QPushButton*>("tapButton"));
    }
    // Picks a photo for the slot and waits for the upload's outcome.
    void upload(int tag) {
        tapSlot(tag);
        ASSERT_TRUE(profilephotos::takePhoto(window));
        ASSERT_TRUE(ui::waitUntil([&] { return !photos()->uploading(); }));
    }
    // Strips pile up on a slot with the newest last, so the last strip's label is the current
    // state. A slot with no strips gives an empty string.
    QString stripText(int tag) const {
        const auto strips = AuthenticationViewController::progressStrips(slot(tag));
        return strips.isEmpty() ? QString()
                                : strips.last()->findChild<QLabel*>("progressLabel")->text();
    }

    std::unique_ptr<FakeStorage> storage;
};

// The slots scale with the 375-point screen width used in these tests.
TEST_F(VerificationTest, SlotsAreLaidOutFromTheScreenWidth) {
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("0")));
    ASSERT_NE(photos(), nullptr);
    EXPECT_TRUE(navigation->hidesBottomBarForTop());
    EXPECT_EQ(photos()->person()->authenticationUserName, "张三");
    // w = (375 - 45) / 2 = 165, h = 165 x 125 / 167, t = 345 x 195 / 347.
    EXPECT_EQ(photos()->imageFront()->geometry(), QRect(15, 15, 165, 123));
    // The back slot starts one gap past the front slot: 15 + 165 + 15 = 195.
    EXPECT_EQ(photos()->imageBack()->geometry(), QRect(195, 15, 165, 123));
    // Sizes are truncated, not rounded: 345 × 195 / 347 ≈ 193.9 gives 193, and 165 × 125 / 167 ≈
    // 123.5 gives 123.
    EXPECT_EQ(photos()->imageHand()->geometry(), QRect(15, 278, 345, 193));
    // The scroll view starts under the 64-point bar and ends at 64 + 558 = 622, where the 45-point
    // next button begins.
    EXPECT_EQ(ui::frameInWindow(photos()->scrollView()), QRect(0, 64, 375, 558));
    EXPECT_EQ(ui::frameInWindow(photos()->nextButton()), QRect(0, 622, 375, 45));
    EXPECT_GE(photos()->scrollView()->contentSize().height(), 559);

    // With no photos uploaded, next only shows a toast and the screen stays on top.
    ui::tapOnWindow(photos()->nextButton());
    EXPECT_TRUE(ui::toasts().contains("缺少所需的身份证照片，请检查上传"));
    EXPECT_EQ(top(), photos());
}

// Each picture slot is cut to its rounded corners with edges that blend into the page, empty
// and once its photo is up with the strip along its bottom edge.
TEST_F(VerificationTest, SlotsHaveSmoothRoundedCornersEmptyAndFilled) {
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("0")));
    ASSERT_NE(photos(), nullptr);
    // Colours that count as the slot's own when its corners are read, so the read separates the
    // slot from the page behind it.
    const QList<QColor> own{QColor("#6C6C6C"), QColor(Qt::blue), QColor(look::kTileGrey),
                            QColor(look::kLinkBlue)};
    constexpr int kSlotRadius = 4;
    for (int tag : {9001, 9002, 9003}) {
        // Each corner is read at a 4-point radius; text() is printed when the corners are not
        // smooth.
        const corners::Reading empty = corners::read(slot(tag), kSlotRadius, own);
        EXPECT_TRUE(empty.smooth()) << tag << ": " << empty.text();
    }
    // After an upload the corners are read again, now with the photo and its strip inside the
    // slot.
    ASSERT_NO_FATAL_FAILURE(upload(9001));
    ASSERT_EQ(stripText(9001), "上传成功");
    const corners::Reading filled = corners::read(slot(9001), kSlotRadius, own);
    EXPECT_TRUE(filled.smooth()) << filled.text();
}

TEST_F(VerificationTest, UploadsOneAtATimeShowFailuresAndDeleteBringsTheSlotBack) {
    // State "2" opens the same photo screen as state "0".
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("2")));
    ASSERT_NE(photos(), nullptr);

    // A failing upload: the strip says so, no key.
    Response refused;
    refused.status = 500;
    // A count of -1 fails the next put; the following block sets 0 to let puts through.
    storage->failPuts(refused, -1);
    ASSERT_NO_FATAL_FAILURE(upload(9001));
    EXPECT_TRUE(ui::toasts().contains("上传失败"));
    EXPECT_EQ(stripText(9001), "上传失败");
    EXPECT_TRUE(photos()->pathFront().isEmpty());

    // While an upload runs, every slot ignores taps.
    storage->failPuts(refused, 0);
    // The 400 ms delay keeps the upload running long enough to tap other slots during it.
    storage->setDelayMs(400);
    tapSlot(9001);
    ASSERT_TRUE(profilephotos::takePhoto(window));
    ASSERT_TRUE(photos()->uploading());
    EXPECT_EQ(stripText(9001), "正在上传...");
    tapSlot(9002);
    tapSlot(9001);
    // No picker appeared for either tap while the upload was running.
    EXPECT_EQ(ui::findByText(window, "从相册选择"), nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return !photos()->uploading(); }));
    storage->setDelayMs(0);
    EXPECT_EQ(stripText(9001), "上传成功");
    // The failed attempt's strip stays under the new one but is hidden.
    EXPECT_EQ(AuthenticationViewController::progressStrips(slot(9001)).size(), 2);
    EXPECT_FALSE(ui::isShown(AuthenticationViewController::progressStrips(slot(9001)).first()));
    ASSERT_FALSE(photos()->pathFront().isEmpty());
    EXPECT_TRUE(storage->object("tk-image", photos()->pathFront()).has_value());
    QPushButton* clear = AuthenticationViewController::clearButton(slot(9001));
    ASSERT_NE(clear, nullptr);
    // The 20-point delete button sits in the slot's top right corner: 165 − 20 = 145.
    EXPECT_EQ(clear->geometry(), QRect(145, 0, 20, 20));

    // A filled slot shows its photo instead of opening the picker.
    tapSlot(9001);
    EXPECT_NE(window->findChild<KRPhotoBrower*>(), nullptr);
    EXPECT_EQ(ui::findByText(window, "从相册选择"), nullptr);
    // Deleting the browser object removes it, so the next tap reaches the delete button.
    delete window->findChild<KRPhotoBrower*>();

    // Delete: every strip goes, placeholder and prompt are back, the key is gone.
    ui::tapOnWindow(clear);
    EXPECT_TRUE(AuthenticationViewController::progressStrips(slot(9001)).isEmpty());
    EXPECT_TRUE(ui::isShown(slot(9001)->findChild<QLabel*>("placeholder")));
    EXPECT_TRUE(ui::isShown(slot(9001)->findChild<QLabel*>("prompt")));
    EXPECT_TRUE(photos()->pathFront().isEmpty());
    // Deleting clears the shown picture and the stored key, so the slot is back to the state of an
    // unused slot.
    EXPECT_TRUE(slot(9001)->pixmap().isNull());
}

// An identity photo still uploading when the user went back belongs to the gone screen: once
// it is up it names no other picture, not the head picture uploaded meanwhile from the profile.
TEST_F(VerificationTest, AnIdentityPhotoUpAfterTheUserLeftIsNotSavedAsTheHeadPicture) {
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("0")));
    Response held = Response::bytes("", "text/plain");
    held.held = true;
    // The first put is held, so the identity photo's upload is still pending when the user goes
    // back.
    storage->failPuts(held, 1);
    tapSlot(9001);
    ASSERT_TRUE(profilephotos::takePhoto(window));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    ui::tapOnWindow(photos()->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));

    ui::tapOnWindow(my->userIcon());
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<UserInfoViewController*>(top()); }));
    auto* profile = qobject_cast<UserInfoViewController*>(top());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(profile->view()); }));
    // Waits for the profile's fetches to finish before picking a head image, so the only update
    // call counted is the head picture's.
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::tapOnWindow(profile->infoList()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(profilephotos::takePhoto(window));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(kProfileUpdate) == 1; }));
    const QString head = backend->lastApiBody(kProfileUpdate).value("HeadPortrait").toString();
    ASSERT_TRUE(storage->object("tk-image", head).has_value()) << head.toStdString();

    // The identity photo's upload ends: its storage client goes once it has told its outcome.
    const auto clients = [] {
        // Counts the storage clients parented to the shared upload tool.
        return VTImageUploadTool::sharedInstance()->findChildren<ObjectStorageClient*>().size();
    };
    // Two clients exist while the identity upload is held; once it ends and reports, its client is
    // deleted and one remains.
    ASSERT_EQ(clients(), 2);
    backend->releaseHeld();
    ASSERT_TRUE(ui::waitUntil([&] { return clients() == 1; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // The identity photo finishing sent no second update, and the saved head picture key is
    // unchanged.
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 1);
    EXPECT_EQ(backend->lastApiBody(kProfileUpdate).value("HeadPortrait").toString().toStdString(),
              head.toStdString());
    EXPECT_EQ(top(), profile);
}

TEST_F(VerificationTest, DetailsAreConfirmedEditedAndSubmittedForReview) {
    // An empty verified name shows 未填写 and a null number shows 请填写.
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("0", "", QJsonValue::Null)));
    for (int tag : {9001, 9002, 9003}) ASSERT_NO_FATAL_FAILURE(upload(tag));
    const QStringList keys{photos()->pathFront(), photos()->pathBack(), photos()->pathHand()};
    ui::tapOnWindow(photos()->nextButton());
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<DetailSureViewController*>(top()); }));
    auto* details = qobject_cast<DetailSureViewController*>(top());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(details->view()); }));
    const auto detail = [&](int row) {
        return details->tableView()
            ->cellForRowAtIndexPath(IndexPath{0, row})
            ->detailTextLabel()
            ->text();
    };
    EXPECT_EQ(detail(0), "未填写");
    EXPECT_EQ(detail(1), "请填写");
    EXPECT_EQ(detail(2), "女");
    EXPECT_EQ(detail(3), "1990-03-07");

    // Empty name first, then the empty number; nothing is sent.
    ui::tapOnWindow(details->uploadButton());
    EXPECT_TRUE(ui::toasts().contains("真实姓名不能为空！"));
    EXPECT_FALSE(ui::toasts().contains("身份证号不能为空！"));

    ui::tapOnWindow(details->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<RealNameViewController*>(top()); }));
    auto* realName = qobject_cast<RealNameViewController*>(top());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(realName->view()); }));
    inputText(realName->field(), "张三丰");
    ui::tapOnWindow(ui::findAllByText<QAbstractButton>(window, "保存").last());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == details; }));
    EXPECT_EQ(detail(0), "张三丰");
    // Saving the real name sends it as an update at once, before the submission for review.
    EXPECT_EQ(backend->lastApiBody(kProfileUpdate),
              (QJsonObject{{"userId", 10001}, {"authenticationName", "张三丰"}}));
    ui::tapOnWindow(details->uploadButton());
    EXPECT_TRUE(ui::toasts().contains("身份证号不能为空！"));
    EXPECT_EQ(backend->apiCount(kAuthentication), 0);

    // With a number: refused once, then taken; the notice closes onto the tab.
    details->setCdNum("110101199003070011");
    backend->replyEnvelope(kAuthentication, 5, "不行");
    ui::tapOnWindow(details->uploadButton());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(kAuthentication) == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("提交审核失败,请重试!"); }));
    EXPECT_EQ(details->presentedViewController(), nullptr);

    // The success code is given here as the string "0" and is still taken as success.
    backend->replyEnvelope(kAuthentication, "0");
    ui::tapOnWindow(details->uploadButton());
    ASSERT_TRUE(ui::waitUntil([&] { return details->presentedViewController() != nullptr; }));
    // The submission carries the object keys of the three uploaded photos, front, back and hand.
    EXPECT_EQ(backend->lastApiBody(kAuthentication), (QJsonObject{{"userId", 10001},
                                                                  {"usrIdFrontImg", keys[0]},
                                                                  {"usrIdBackImg", keys[1]},
                                                                  {"usrIdHandheldImg", keys[2]}}));
    auto* notice = qobject_cast<UploadSuccessViewController*>(details->presentedViewController());
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return ui::isShown(notice->rightBtn()); }));
    // The notice after a submission offers only its right button.
    EXPECT_FALSE(ui::isShown(notice->leftBtn()));
    EXPECT_FALSE(ui::isShown(notice->leftClearBtn()));
    ui::tapOnWindow(notice->rightBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));
    // Closing the notice pops back to the tab, leaving the tab as the only controller on the
    // stack.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

// The title on a state screen's bar is drawn as on every other screen's bar (the team and
// wizard screens' bar): as large, and centred on the same line.
void expectTitleAsOnEveryBar(QWidget* bar) {
    // ASSERT here ends only this helper; the calling test goes on.
    auto* title = bar->findChild<QLabel*>("naviTitle");
    ASSERT_NE(title, nullptr);
    // A reference bar of full screen width and standard height supplies the title's expected font
    // size and centre.
    const CustomNaviBar every(QRect(0, 0, Screen::width(), look::kNavigationBarHeight));
    const QLabel* reference = every.titleLabel();
    EXPECT_EQ(QFontInfo(title->font()).pixelSize(), QFontInfo(reference->font()).pixelSize());
    // Both centres are mapped into their own bar's coordinates, so bars at different window
    // positions still compare.
    EXPECT_EQ(title->mapTo(bar, title->rect().center()),
              reference->mapTo(&every, reference->rect().center()));
}

TEST_F(VerificationTest, StateScreensForUnderReviewAndVerified) {
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("3")));
    // State "3" opens the under-review screen directly instead of the photo screen.
    auto* review = qobject_cast<UploadSuccessViewController*>(top());
    ASSERT_NE(review, nullptr);
    expectTitleAsOnEveryBar(review->naviBar());
    EXPECT_TRUE(ui::isShown(review->leftBtn()));
    EXPECT_FALSE(ui::isShown(review->rightBtn()));
    EXPECT_EQ(review->naviBar()->palette().color(QPalette::Window), QColor("#FF7403"));
    ui::tapOnWindow(review->leftBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));

    // Opens the flow again from the tab, now answering with state "1".
    ASSERT_NO_FATAL_FAILURE(openIdentity(verificationProfile("1")));
    auto* verified = qobject_cast<AuthSuccessViewController*>(top());
    ASSERT_NE(verified, nullptr);
    EXPECT_EQ(verified->nameLabel()->text(), "姓名:张三");
    // The verified screen masks the middle of the number.
    EXPECT_EQ(verified->cerIDLable()->text(), "身份证号:110101********0011");
    expectTitleAsOnEveryBar(verified->naviBar());
    ui::tapOnWindow(verified->backBtn());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));
}

TEST(AuthSuccessViewControllerTest, OnlyWellFormedNumbersAreMasked) {
    // Eighteen digits, or seventeen digits and X, keep the first 6 and last 4 characters around 8
    // stars. A 15-digit number gets the same 8 stars and keeps its last 4. A 17-digit number or a
    // letter inside the digits is shown unmasked.
    struct Case {
        const char* number;
        const char* shown;
    } cases[] = {{"110101199003070011", "110101********0011"},
                 {"11010119900307001X", "110101********001X"},
                 {"110101900307001", "110101********7001"},
                 {"11010119900307001", "11010119900307001"},
                 {"1101011990A3070011", "1101011990A3070011"}};
    for (const Case& c : cases)
        EXPECT_EQ(AuthSuccessViewController::maskedNumber(c.number), QString(c.shown)) << c.number;
}
