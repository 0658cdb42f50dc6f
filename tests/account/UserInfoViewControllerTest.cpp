/*
 * Tests the profile screen that opens when the signed-in tab's header image is tapped. The fixture
 * registers canned replies for the profile fetch and the profile update before the tabs are
 * installed, taps the image, and waits until the screen is on top and its own fetch has finished.
 * The tests then read rows and detail labels through the screen's table. They check the row layout
 * for each user type, how empty or unknown values are shown, and that each editor hands its saved
 * value back without a reload. They also follow head image uploads through storage failure,
 * back-end refusal and success, including an upload that ends after the user has left.
 */
#include <QLabel>
#include <QLineEdit>

#include "account/NameViewController.h"
#include "account/OtherViewController.h"
#include "account/ProfilePhotos.h"
#include "account/ProfileUpdatePath.h"
#include "account/SexChooseViewController.h"
#include "account/SignedInTabs.h"
#include "account/TextInput.h"
#include "account/UserInfoViewController.h"
#include "account/WorkCityViewController.h"
#include "account/WorkTimeViewController.h"
#include "services/AppImages.h"
#include "shell/CustomNaviBar.h"
#include "support/FakeStorage.h"
#include "support/Leaving.h"

using backend::Response;

namespace {
// Back-end path of the profile fetch; replies are registered on it and its calls are counted.
constexpr const char* kProfile = "User/GetDetailUsrMsg";

// A complete answer for a master user. Sex "1" shows as 女, jdTime 2 as "周末节假日可接", and the single
// city fills the cities row. The empty HeadPortrait keeps the placeholder head image.
QJsonObject fullProfile() {
    return {{"HeadPortrait", ""},
            {"usrName", "张三"},
            {"sex", "1"},
            {"mobile", "13800138000"},
            {"birth", "1990-07-08"},
            {"jdTime", 2},
            {"userJdAddress", QJsonArray{QJsonObject{{"cityCode", 131}, {"cityName", "北京市"}}}},
            {"storeName", "小店"},
            {"storePhoto", ""},
            {"storeAddress", "科技园"},
            {"storeIndustry", "餐饮"},
            {"ossBaseUrl", "http://img.example/"}};
}
}  // namespace

// The profile as the "我的" tab opens it: a tap on the head image of the tab's header.
class UserInfoViewControllerTest : public SignedInTabsTest {
protected:
    // The stored type picks the sections: "master" gives three and "compB" two. Both replies are
    // registered before install, so the fetch made when the tabs load and the screen's own fetch
    // get the same answer, and every update succeeds unless a test overrides it. The profile call
    // count must reach two before the screen counts as loaded: the tab's fetch and then the
    // screen's.
    void openProfile(const QJsonObject& retObj, const QString& type = "master") {
        store("type", type);
        backend->replyEnvelope(kProfile, 0, "", retObj);
        backend->replyEnvelope(kProfileUpdate, 0);
        install();
        ASSERT_NE(my, nullptr);
        ui::tapOnWindow(my->userIcon());
        ASSERT_TRUE(ui::waitUntil([&] { return qobject_cast<UserInfoViewController*>(top()); }));
        profile = qobject_cast<UserInfoViewController*>(top());
        ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(kProfile) >= 2; }));
        ASSERT_TRUE(ui::waitForRequestsToFinish());
    }
    // Fetches the cell through the screen's table, so section and row follow that table's layout.
    TableCell* cell(int section, int row) const {
        return profile->infoList()->cellForRowAtIndexPath(IndexPath{section, row});
    }
    QString value(int section, int row) const {
        return cell(section, row)->detailTextLabel()->text();
    }
    void tapRow(int section, int row) { ui::tapOnWindow(cell(section, row)); }
    // Returns nullptr when a Screen never becomes the top controller. The second wait's result is
    // ignored, so a screen whose view never shows is still returned.
    template <class Screen>
    Screen* opened() {
        if (!ui::waitUntil([&] { return qobject_cast<Screen*>(top()) != nullptr; })) return nullptr;
        Screen* screen = qobject_cast<Screen*>(top());
        ui::waitUntil([&] { return ui::isShown(screen->view()); });
        return screen;
    }
    // Fails the test when no button reads 保存, and otherwise taps the last one found.
    void save() {
        const auto found = ui::findAllByText<QAbstractButton>(window, "保存");
        ASSERT_FALSE(found.isEmpty());
        ui::tapOnWindow(found.last());
    }

    // A QPointer, so it reads null once the screen object is deleted.
    QPointer<UserInfoViewController> profile;
};

// Master layout: five rows of personal data (head, name, number, sex, birth), two work rows, and
// one row that leads to the extra information.
TEST_F(UserInfoViewControllerTest, RowsByUserTypeWithTheProfileValues) {
    ASSERT_NO_FATAL_FAILURE(openProfile(fullProfile()));
    EXPECT_EQ(ui::textOf(profile->customNavBar()->titleLabel()), "我的个人资料");
    EXPECT_TRUE(navigation->hidesBottomBarForTop());
    ASSERT_EQ(profile->infoList()->numberOfSections(), 3);
    EXPECT_EQ(profile->infoList()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(profile->infoList()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(profile->infoList()->numberOfRowsInSection(2), 1);
    EXPECT_EQ(value(0, 1), "张三");
    EXPECT_EQ(value(0, 2), "13800138000");
    EXPECT_EQ(value(0, 3), "女");
    EXPECT_EQ(value(0, 4), "1990-07-08");
    EXPECT_EQ(value(1, 0), "周末节假日可接");
    EXPECT_EQ(value(1, 1), "");
    // With cities known, the cities row shows a decoration label in its content view and its
    // detail text stays empty.
    EXPECT_NE(cell(1, 1)->contentView()->findChild<QLabel*>("infoDecoration"), nullptr);
    EXPECT_EQ(cell(2, 0)->textLabel()->text(), "其他附加信息");
    // The number row has no disclosure indicator because tapping it opens no editor, as the end of
    // this test checks.
    EXPECT_EQ(cell(0, 2)->accessoryType(), TableCell::AccessoryNone);
    EXPECT_EQ(cell(0, 1)->accessoryType(), TableCell::AccessoryDisclosureIndicator);
    // The head row is 70 high so the 48-point image fits. The other rows are 50.
    EXPECT_EQ(profile->infoList()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 70);
    EXPECT_EQ(profile->infoList()->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 50);
    // The head image is a 48-point circle, the placeholder while no address is known.
    ASSERT_NE(profile->iconImgView(), nullptr);
    EXPECT_EQ(profile->iconImgView()->size(), QSize(48, 48));
    EXPECT_EQ(profile->iconImgView()->pixmap().toImage(),
              AppImages::imageNamed("touxiang").toImage());
    // The fetch body carries only the signed-in user's id.
    EXPECT_EQ(backend->lastApiBody(kProfile), (QJsonObject{{"userId", 10001}}));

    // Tapping the number only deselects it.
    tapRow(0, 2);
    ui::processEvents();
    EXPECT_EQ(top(), profile);
}

// A value too long for its row ends with "…" right of the row's title, which shows whole; a
// value that fits shows whole at the right of its row.
TEST_F(UserInfoViewControllerTest, ALongValueEndsWithAnEllipsisRightOfItsTitle) {
    // Six characters repeated eight times gives 48 characters, far wider than the row.
    const QString longName = QString("非常长的名字").repeated(8);
    QJsonObject answer = fullProfile();
    answer.insert("usrName", longName);
    ASSERT_NO_FATAL_FAILURE(openProfile(answer));
    // Each entry names a row, its full value, and whether the drawn text must be cut short.
    const struct {
        int row;
        QString value;
        bool cut;
    } rows[] = {{1, longName, true}, {2, "13800138000", false}};
    for (const auto& [row, value, cut] : rows) {
        SCOPED_TRACE(row);
        QLabel* title = cell(0, row)->textLabel();
        QLabel* detail = cell(0, row)->detailTextLabel();
        EXPECT_EQ(detail->text(), value);
        // The title is never shortened; only the value gives way.
        EXPECT_EQ(ui::drawnLine(title), title->text());
        const QString shown = ui::drawnLine(detail);
        // U+2026 is the ellipsis. It ends the drawn text exactly when the value was cut.
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), cut) << shown.toStdString();
        EXPECT_EQ(shown == value, !cut) << shown.toStdString();
        // The value's frame must start right of the title's frame, so a long value is cut rather
        // than drawn under the title.
        EXPECT_LT(ui::frameInWindow(title).right(), ui::frameInWindow(detail).left())
            << "the value runs under the title";
    }
}

// Null and empty strings alike show 未填写. jdTime 5 and a cities value that is not an array are also
// accepted without breaking the screen.
TEST_F(UserInfoViewControllerTest, EmptyAndNullValuesShowUnfilledAndOtherTypesHaveTwoSections) {
    QJsonObject answer{{"usrName", QJsonValue::Null},
                       {"sex", ""},
                       {"birth", QJsonValue::Null},
                       {"jdTime", 5},
                       {"mobile", "139"},
                       {"userJdAddress", "x"}};
    // Any type other than "master" drops the work section, leaving the personal rows and the
    // extra-information row.
    ASSERT_NO_FATAL_FAILURE(openProfile(answer, "compB"));
    ASSERT_EQ(profile->infoList()->numberOfSections(), 2);
    EXPECT_EQ(profile->infoList()->numberOfRowsInSection(1), 1);
    EXPECT_EQ(cell(1, 0)->textLabel()->text(), "其他附加信息");
    EXPECT_EQ(value(0, 1), "未填写");
    EXPECT_EQ(value(0, 3), "未填写");
    EXPECT_EQ(value(0, 4), "未填写");
    // In the two-section layout the extra-information row moves to section 1 and still opens its
    // editor.
    tapRow(1, 0);
    EXPECT_NE(opened<OtherViewController>(), nullptr);
}

// jdTime 5 maps to no text at all. An empty city array shows 未填写 and removes the decoration label.
TEST_F(UserInfoViewControllerTest, WorkTimeFiveShowsNothingAndNoCitiesShowUnfilled) {
    QJsonObject answer = fullProfile();
    answer.insert("jdTime", 5);
    answer.insert("userJdAddress", QJsonArray());
    ASSERT_NO_FATAL_FAILURE(openProfile(answer));
    EXPECT_EQ(value(1, 0), "");
    EXPECT_EQ(value(1, 1), "未填写");
    EXPECT_EQ(cell(1, 1)->contentView()->findChild<QLabel*>("infoDecoration"), nullptr);
}

// The first reply serves the fetch made when the tabs install. Replacing it with code 7 after
// install makes only the screen's own fetch fail.
TEST_F(UserInfoViewControllerTest, RefusedProfileSaysSoAndKeepsTheEmptyValues) {
    store("type", "master");
    backend->replyEnvelope(kProfile, 0, "", fullProfile());
    install();
    backend->replyEnvelope(kProfile, 7, "no");
    ui::tapOnWindow(my->userIcon());
    profile = opened<UserInfoViewController>();
    ASSERT_NE(profile, nullptr);
    // After the failure the rows keep their defaults: name shows 未填写 and the number stays empty.
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("加载个人信息失败,请重试!"); }));
    EXPECT_EQ(value(0, 1), "未填写");
    EXPECT_EQ(value(0, 2), "");
}

TEST_F(UserInfoViewControllerTest, EditorsHandTheirSavedValueBackToTheList) {
    ASSERT_NO_FATAL_FAILURE(openProfile(fullProfile()));
    // Recorded so the end of the test can show that no save triggered a reload; the list is
    // updated from each editor's saved value instead.
    const int loads = backend->apiCount(kProfile);

    tapRow(0, 1);
    auto* name = opened<NameViewController>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->field()->text(), "张三");
    // The field opens holding the current name, so it is cleared before the new one is typed.
    name->field()->clear();
    inputText(name->field(), "李四");
    save();
    ASSERT_TRUE(ui::waitUntil([&] { return top() == profile; }));
    EXPECT_EQ(value(0, 1), "李四");

    tapRow(0, 3);
    auto* sex = opened<SexChooseViewController>();
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(sex->sexString(), "1");
    // The first row of the sex chooser is 男, replacing the stored "1" (女).
    ui::tapOnWindow(sex->table()->cellForRowAtIndexPath(IndexPath{0, 0}));
    save();
    ASSERT_TRUE(ui::waitUntil([&] { return top() == profile; }));
    EXPECT_EQ(value(0, 3), "男");

    tapRow(1, 0);
    auto* workTime = opened<WorkTimeViewController>();
    ASSERT_NE(workTime, nullptr);
    EXPECT_EQ(workTime->workTimeType(), 2);
    // The third row is saved as jdTime 3 and shown as "时间不定", so the sent type is one more than
    // the row index here.
    ui::tapOnWindow(workTime->table()->cellForRowAtIndexPath(IndexPath{0, 2}));
    save();
    ASSERT_TRUE(ui::waitUntil([&] { return top() == profile; }));
    EXPECT_EQ(value(1, 0), "时间不定");
    EXPECT_EQ(backend->lastApiBody(kProfileUpdate),
              (QJsonObject{{"userId", 10001}, {"jdTime", 3}}));

    // A refused save changes nothing here.
    backend->replyEnvelope(kProfileUpdate, 1);
    tapRow(0, 1);
    name = opened<NameViewController>();
    ASSERT_NE(name, nullptr);
    inputText(name->field(), "王五");
    save();
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("保存失败,请重试!"); }));
    ui::tapOnWindow(name->customNavBar()->backButton());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == profile; }));
    // The name row still shows the value from the last successful save.
    EXPECT_EQ(value(0, 1), "李四");
    EXPECT_EQ(backend->apiCount(kProfile), loads);
}

TEST_F(UserInfoViewControllerTest, HeadImageShowsOnlyOnceUploadedAndSaved) {
    // The fake camera produces a blue picture, so a shown photo can be told from the placeholder
    // by its centre pixel.
    profilephotos::useCamera(homePath(), Qt::blue);
    // Storage puts go through the fake back end, which lets each put be failed or held.
    FakeStorage storage(*backend);
    ASSERT_NO_FATAL_FAILURE(openProfile(fullProfile()));
    const QImage placeholder = AppImages::imageNamed("touxiang").toImage();

    const auto headShown = [&] {
        return profile->iconImgView() ? profile->iconImgView()->pixmap().toImage() : QImage();
    };
    const auto pickHead = [&] {
        tapRow(0, 0);
        return profilephotos::takePhoto(window);
    };

    // A failed upload says so, saves nothing and shows no new picture.
    Response refused;
    refused.status = 500;
    // The put is answered with status 500, so the upload fails before any update call is made.
    storage.failPuts(refused, -1);
    ASSERT_TRUE(pickHead());
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("上传失败"); }));
    ui::processEvents();
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 0);
    EXPECT_EQ(headShown(), placeholder);

    // Uploaded but refused by the back end: not shown either.
    storage.failPuts(refused, 0);
    backend->replyEnvelope(kProfileUpdate, 1);
    ASSERT_TRUE(pickHead());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(kProfileUpdate) == 1; }));
    ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains("保存失败,请重试!"); }));
    EXPECT_EQ(headShown(), placeholder);

    // Saved: the object key is sent as it came and the picked picture shows.
    backend->replyEnvelope(kProfileUpdate, 0);
    ASSERT_TRUE(pickHead());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount(kProfileUpdate) == 2; }));
    ASSERT_TRUE(ui::waitUntil([&] { return headShown() != placeholder; }));
    const QString key = backend->lastApiBody(kProfileUpdate).value("HeadPortrait").toString();
    EXPECT_TRUE(storage.object("tk-image", key).has_value()) << key.toStdString();
    // The body holds exactly two fields: the user id and the head picture's object key.
    EXPECT_EQ(backend->lastApiBody(kProfileUpdate).size(), 2);
    EXPECT_TRUE(ui::toasts().contains("保存成功"));
    const QImage shown = headShown();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    EXPECT_EQ(top(), profile);
}

// The upload runs without an overlay, so the user may go back to the "我的" tab while it
// runs: when it ends before the event loop deletes the profile left, nothing is saved.
TEST_F(UserInfoViewControllerTest, AHeadImageUploadEndingAfterTheUserWentBackSavesNothing) {
    // The first put is held, so the upload stays open while the test leaves the screen.
    profilephotos::useCamera(homePath(), Qt::blue);
    FakeStorage storage(*backend);
    Response stored = Response::bytes(QByteArray(), QByteArray());
    stored.held = true;
    storage.failPuts(stored, 1);
    ASSERT_NO_FATAL_FAILURE(openProfile(fullProfile()));
    // Tracks whether the profile object still exists when the upload ends.
    const QPointer<UserInfoViewController> watch(profile);
    tapRow(0, 0);
    ASSERT_TRUE(profilephotos::takePhoto(window));
    ASSERT_TRUE(ui::waitUntil([&] { return backend->heldCount() == 1; }));
    // Goes back without letting deferred deletions run, so the screen the user left still exists
    // while the upload is pending.
    ui::tapOnWindowKeepingDeletions(profile->customNavBar()->backButton());
    EXPECT_EQ(top(), my.data());

    backend->releaseHeld();
    // The held put completes while the left screen still exists; it must not then send a profile
    // update.
    ASSERT_TRUE(ui::waitUntilKeepingDeletions([&] { return storage.puts().size() == 1; }));
    ASSERT_TRUE(ui::waitForRequestsKeepingDeletions());
    ASSERT_TRUE(watch) << "the profile went before its upload ended";
    // Deferred deletions now run. Only after that is the update count checked.
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_EQ(backend->apiCount(kProfileUpdate), 0);
    EXPECT_EQ(top(), my.data());
}
