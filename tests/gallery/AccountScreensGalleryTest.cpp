/*
 * Gallery tests for the account screens, each run at several window sizes, so every layout gets
 * its own picture. The sign-in screen is pushed onto a bare navigation stack and pictured empty
 * and then filled in. The My tab is installed with stubbed user detail and unread answers, then
 * tapped through to settings and the password form, with the success notice presented last. The
 * forgotten-password screen is pushed once per step index.
 */
#include <QJsonObject>

#include "account/ForgetPWViewController.h"
#include "account/LoginViewController.h"
#include "account/PWEditSuccessViewController.h"
#include "account/PWEditViewController.h"
#include "account/SettingViewController.h"
#include "account/SignedInTabs.h"
#include "registration/InputView.h"
#include "support/Gallery.h"

class AccountScreensGalleryTest : public SignedInTabsTest {};

TEST_F(AccountScreensGalleryTest, SignInScreen) {
    for (const QSize& size : {QSize(320, 480), QSize(375, 667), QSize(414, 736)}) {
        Window* w = makeWindow(size);
        auto* stack = new NavigationController(new RootViewController());
        stack->setNavigationBarHidden(true);
        w->setRootViewController(stack);
        auto* login = new LoginViewController();
        stack->pushViewController(login, false);
        ui::processEvents();
        // The size goes into the name, as in account_login_320x480, so the pictures of one loop
        // pass do not overwrite those of another.
        const QString name = QString("account_login_%1x%2").arg(size.width()).arg(size.height());
        EXPECT_FALSE(saveToGallery(w, name).isEmpty());
        // Cleared first, so the typed number is all that the field holds.
        login->phoneNum()->clear();
        ui::type(login->phoneNum(), "13800138000");
        ui::type(login->passWord(), "vantiro123");
        EXPECT_FALSE(saveToGallery(w, name + "_filled").isEmpty());
    }
}

TEST_F(AccountScreensGalleryTest, MyTabSettingsAndPasswordChange) {
    for (const QSize& size : {QSize(320, 568), QSize(375, 667)}) {
        // The answers are set before install, so the first requests of the My tab already get
        // them; each loop pass sets them again.
        backend->replyEnvelope(
            "User/GetDetailUsrMsg", 0, "",
            QJsonObject{
                {"usrName", "演示用户"}, {"walletBalance", "128.5"}, {"authenticationState", "3"}});
        backend->replyEnvelope("News/number", 0, "", QJsonObject{{"unreadNum", 3}});
        install(size);
        // my is checked before it is dereferenced, since the tab may not exist yet right after
        // install.
        ASSERT_TRUE(ui::waitUntil([&] { return my && my->person(); }));
        // Waiting for the requests lets the stubbed balance and unread count reach the screen
        // before the picture.
        ui::waitForRequestsToFinish();
        const QString suffix = QString("_%1x%2").arg(size.width()).arg(size.height());
        EXPECT_FALSE(saveToGallery(window, "account_my_tab" + suffix).isEmpty());

        // The cell at IndexPath{2, 2} is expected to open settings; the cast and ASSERT_NE stop
        // the test if another screen comes on top.
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 2}));
        auto* settings = qobject_cast<SettingViewController*>(top());
        ASSERT_NE(settings, nullptr);
        EXPECT_FALSE(saveToGallery(window, "account_settings" + suffix).isEmpty());

        // The cell at IndexPath{0, 0} is expected to open the password form, which the next cast
        // checks.
        ui::tapOnWindow(settings->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
        auto* edit = qobject_cast<PWEditViewController*>(top());
        ASSERT_NE(edit, nullptr);
        ui::type(edit->oldTextFild(), "vantiro123");
        ui::type(edit->newTextField(), "newpass1");
        EXPECT_FALSE(saveToGallery(window, "account_password_change" + suffix).isEmpty());

        auto* notice = new PWEditSuccessViewController();
        notice->setCloseCallBack([] {});
        // The notice is presented without animation over the form, so one event pass puts it on
        // screen.
        edit->presentViewController(notice, false);
        ui::processEvents();
        EXPECT_FALSE(saveToGallery(window, "account_password_changed" + suffix).isEmpty());
    }
}

TEST_F(AccountScreensGalleryTest, ForgottenPasswordSteps) {
    // One stubbed answer serves every step and size, so it is set once before both loops.
    backend->replyEnvelope("Frame/SendMessage", 0);
    for (const QSize& size : {QSize(320, 480), QSize(375, 667)}) {
        const QString suffix = QString("_%1x%2").arg(size.width()).arg(size.height());
        Window* w = makeWindow(size);
        auto* stack = new NavigationController(new RootViewController());
        stack->setNavigationBarHidden(true);
        w->setRootViewController(stack);
        // Each step gets a fresh screen, with the step index set before the push, stacked on top
        // of the previous steps.
        for (qint64 step : {0, 1, 2}) {
            auto* screen = new ForgetPWViewController();
            screen->setTargetTelephone("13800138000");
            screen->setCurrentStepIndex(step);
            stack->pushViewController(screen, false);
            ui::processEvents();
            ui::waitForRequestsToFinish();
            // Each step types its own text into the same input field.
            ui::type(screen->inputView()->textField(), step == 0   ? "13800138000"
                                                       : step == 1 ? "246810"
                                                                   : "newpass88");
            EXPECT_FALSE(saveToGallery(w, QString("account_forgot_password_%1").arg(step) + suffix)
                             .isEmpty());
        }
    }
}
