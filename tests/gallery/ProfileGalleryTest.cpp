/*
 * Renders the profile editors and identity-verification screens at two phone sizes, on a signed-in
 * tabs fixture. For each size the test queues backend answers for the user detail and the city
 * list, installs the app at that size and waits until the signed-in user's person is loaded. It
 * then pushes each screen through shoot(), which waits for the screen to show and its requests to
 * finish, and saves the window under the screen's name plus a size suffix. The clock is fixed, so
 * content that depends on the date repeats from run to run.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include "account/AuthSuccessViewController.h"
#include "account/AuthenticationViewController.h"
#include "account/BirthdayViewController.h"
#include "account/DetailSureViewController.h"
#include "account/FeedbackViewController.h"
#include "account/NameViewController.h"
#include "account/OtherViewController.h"
#include "account/SexChooseViewController.h"
#include "account/SignedInTabs.h"
#include "account/UploadSuccessViewController.h"
#include "account/UserInfoViewController.h"
#include "account/WorkCityViewController.h"
#include "account/WorkTimeViewController.h"
#include "platform/Clock.h"
#include "platform/TextView.h"
#include "support/Gallery.h"

namespace {
// The user-detail payload the backend answers with; its single work city, code 131, matches the
// first row of demoCities.
QJsonObject demoProfile() {
    return {{"usrName", "演示用户"},
            {"sex", "0"},
            {"mobile", "13800138000"},
            {"birth", "1990-07-08"},
            {"jdTime", 1},
            {"userJdAddress", QJsonArray{QJsonObject{{"cityCode", 131}, {"cityName", "北京市"}}}},
            {"authenticationState", "0"},
            {"authenticationUserName", "张三"},
            {"codeNbr", "110101199003070011"}};
}

// Each row holds name, English name, bdcode and hot flag; "code" is numbered in row order, so the
// first row gets "1" and the sixth "6".
QJsonArray demoCities() {
    QJsonArray cities;
    const char* rows[][4] = {
        {"北京市", "Beijing", "131", "1"},   {"上海市", "Shanghai", "289", "1"},
        {"保定市", "Baoding", "307", "0"},   {"成都市", "Chengdu", "75", "0"},
        {"重庆市", "Chongqing", "132", "1"}, {"杭州市", "Hangzhou", "179", "0"}};
    int code = 1;
    for (const auto& row : rows)
        cities.append(QJsonObject{{"name", row[0]},
                                  {"nameen", row[1]},
                                  {"bdcode", row[2]},
                                  {"hot", row[3]},
                                  {"code", QString::number(code++)}});
    return cities;
}
}  // namespace

class ProfileGalleryTest : public SignedInTabsTest {
protected:
    void shoot(ViewController* screen, const QString& name) {
        // Pushed as the tab's screens push them: without the tab bar.
        navigation->topViewController()->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, false);
        ui::waitUntil([&] { return ui::isShown(screen->view()); });
        // Lets the requests the screen starts on showing finish before the shot.
        ui::waitForRequestsToFinish();
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, name + suffix).isEmpty()) << name.toStdString();
    }
    // Set by the test for each size, e.g. "_320x568", and appended to every saved name.
    QString suffix;
};

TEST_F(ProfileGalleryTest, ProfileEditorsAndVerification) {
    Clock::setNowForTesting(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    for (const QSize& size : {QSize(320, 568), QSize(375, 667)}) {
        suffix = QString("_%1x%2").arg(size.width()).arg(size.height());
        // Queued again in each round, before install(), so the answers are in place when the app
        // starts up at the new size.
        backend->replyEnvelope("User/GetDetailUsrMsg", 0, "", demoProfile());
        backend->replyEnvelope("Frame/GetCityOrder", 0, "", demoCities());
        install(size);
        // person() stays null until the user detail arrives, and the photos screen below is given
        // it.
        ASSERT_TRUE(ui::waitUntil([&] { return my && my->person(); }));

        shoot(new UserInfoViewController(), "profile_info");
        auto* name = new NameViewController();
        name->setName("演示用户");
        shoot(name, "profile_name");
        auto* sex = new SexChooseViewController();
        sex->setSexString("1");
        shoot(sex, "profile_sex");
        auto* birth = new BirthdayViewController();
        birth->setCurrentBirthday("1990-07-08");
        shoot(birth, "profile_birthday");
        auto* workTime = new WorkTimeViewController();
        workTime->setWorkTimeType(2);
        shoot(workTime, "profile_worktime");
        auto* cities = new WorkCityViewController();
        cities->setCityArray({QJsonObject{{"cityCode", 131}, {"cityName", "北京市"}}});
        shoot(cities, "profile_workcity");
        auto* store = new OtherViewController();
        store->setStoreName("演示小店");
        store->setStoreAddress("北京市东城区东长安街1号院3号楼");
        store->setStoreIndustry("餐饮");
        shoot(store, "profile_store");
        auto* feedback = new FeedbackViewController();
        // Shot empty first; the filled text is then saved as a separate image without pushing
        // again.
        shoot(feedback, "profile_feedback");
        feedback->textView()->setText("希望增加更多附近的任务。");
        EXPECT_FALSE(saveToGallery(window, "profile_feedback_filled" + suffix).isEmpty());

        auto* photos = new AuthenticationViewController();
        // The photos screen gets the person loaded from demoProfile.
        photos->setPerson(my->person());
        shoot(photos, "verification_photos");
        auto* details = new DetailSureViewController();
        details->setName("张三");
        details->setCdNum("110101199003070011");
        details->setSex("0");
        details->setBirth("1990-03-07");
        shoot(details, "verification_details");
        auto* review = new UploadSuccessViewController();
        review->setIsToShowLeft(true);
        shoot(review, "verification_under_review");
        auto* verified = new AuthSuccessViewController();
        verified->setName("张三");
        verified->setCerID("110101199003070011");
        shoot(verified, "verification_passed");
    }
}
