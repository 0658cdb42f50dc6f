/*
 * Tests the settings screen and the change-password screen it pushes, both reached from a
 * signed-in tab bar. The fixture stores a password digest, sets push tags, scripts a refusal for
 * the profile fetch, installs the tabs and opens settings from a cell of the 我的 table.
 * PWEditViewControllerTest then opens row 0 and offers enter() to type both passwords and confirm.
 * The checks cover rows, the about alert and help page, what sign-out forgets, local password
 * checks, the digests sent, and refusals, dropped connections and late answers.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QTest>

#include "account/PWEditCell.h"
#include "account/PWEditSuccessViewController.h"
#include "account/PWEditViewController.h"
#include "account/SettingViewController.h"
#include "account/SignedInTabs.h"
#include "kits/AnalyticsKit.h"
#include "kits/PushKit.h"
#include "platform/AlertController.h"
#include "platform/ApiCookieJar.h"
#include "platform/CredentialStore.h"
#include "services/AppVersion.h"
#include "services/StringMD5.h"
#include "services/VTNetworkingTool.h"
#include "shell/GuiderViewController.h"
#include "shell/URLViewController.h"
#include "support/ClearButton.h"
#include "support/Toasts.h"

using backend::Response;

// The settings screen opened from the "我的" tab of a signed-in worker.
class SettingViewControllerTest : public SignedInTabsTest {
protected:
    void SetUp() override {
        SignedInTabsTest::SetUp();
        // Stores the MD5 of the current password, so sign-out has a digest to clear and a password
        // change has one to replace.
        CredentialStore::setPasswordDigest(stringMD5::md5StringWithString("vantiro123"));
        PushKit::shared().setTags(std::nullopt, QString("10001"));
        // Scripts the profile fetch reply before install() opens the tab.
        backend->replyEnvelope("User/GetDetailUsrMsg", 1, "");
        install();
        ASSERT_NE(my, nullptr);
        // Section 2, row 2 of the 我的 table opens settings; if it opens anything else the cast
        // yields null and the assertion stops the test.
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 2}));
        settings = qobject_cast<SettingViewController*>(top());
        ASSERT_NE(settings, nullptr);
    }

    // A cell of section 0 of the settings table: 0 is change password, 1 is help, 2 is about, as
    // the titles checked below confirm.
    TableCell* row(int index) const {
        return settings->tableView()->cellForRowAtIndexPath(IndexPath{0, index});
    }

    // Guarded, so the sign-out test can wait for the screen's deletion.
    QPointer<SettingViewController> settings;
};

TEST_F(SettingViewControllerTest, RowsHelpPageAndAboutBox) {
    EXPECT_EQ(settings->customNavBar()->titleLabel()->text(), "系统设置");
    const QStringList titles{"修改密码", "帮助中心", "关于我们"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i)->textLabel()->text(), titles[i]);
        // Only the about row shows a detail, "v" followed by the short version.
        EXPECT_EQ(row(i)->detailTextLabel()->text(),
                  i == 2 ? QString("v") + AppVersion::kShortVersion : QString(""));
    }
    EXPECT_EQ(ui::frameInWindow(settings->logoutButton()).height(), 45);

    ui::tapOnWindow(row(2));
    auto* about = window->findChild<AlertController*>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->title(), "Tavik");
    EXPECT_TRUE(about->message().startsWith(QString("版本:") + AppVersion::kShortVersion + "\n"));
    ASSERT_EQ(about->actions().size(), 1);
    EXPECT_EQ(about->actions().first().title, "好");
    // Dismisses the alert before the next tap reaches the table.
    about->tapAction(0);
    ui::processEvents();

    ui::tapOnWindow(row(1));
    auto* help = qobject_cast<URLViewController*>(top());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->titleStr(), "帮助中心");
    EXPECT_EQ(help->targetURL(), SettingViewController::helpCenterURL());
    // Opening the help page hides the bottom tab bar.
    EXPECT_TRUE(navigation->hidesBottomBarForTop());
}

TEST_F(SettingViewControllerTest, SignOutForgetsTheCredentialRoleAndAliasAndShowsTheGuide) {
    // A session cookie for the backend host; after sign-out no cookie header may remain for the
    // API URL.
    QNetworkCookie session("vantiro_session", "abc123");
    session.setDomain("127.0.0.1");
    session.setPath("/");
    ApiCookieJar::instance()->insertCookie(session);
    ui::tapOnWindow(settings->logoutButton());
    // Sign-out replaces the window's root with a navigation stack that holds only the guide
    // screen.
    auto* guide = qobject_cast<NavigationController*>(root());
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(qobject_cast<GuiderViewController*>(guide->topViewController()), nullptr);
    EXPECT_EQ(guide->viewControllers().size(), 1);
    // The online flag and role are set to NO, while the account and user id stay stored.
    EXPECT_EQ(stored("isOnline"), "NO");
    EXPECT_EQ(stored("type"), "NO");
    EXPECT_EQ(stored("userAccount"), "13800138000");
    EXPECT_EQ(stored("userID"), "10001");
    EXPECT_TRUE(CredentialStore::passwordDigest().isEmpty());
    EXPECT_TRUE(ApiCookieJar::instance()->headerFor(QUrl(backend->apiBaseUrl())).isEmpty())
        << "the back end's session";
    EXPECT_EQ(PushKit::shared().alias(), QString(""));
    ASSERT_FALSE(AnalyticsKit::events().isEmpty());
    EXPECT_EQ(AnalyticsKit::events().last().name, "click_otherExit");
    ASSERT_TRUE(ui::waitUntil([&] { return !settings; })) << "the tab bar goes with its screens";
}

// The change-password screen pushed from the settings.
class PWEditViewControllerTest : public SettingViewControllerTest {
protected:
    // Row 0 pushes the password screen.
    void SetUp() override {
        SettingViewControllerTest::SetUp();
        ui::tapOnWindow(row(0));
        edit = qobject_cast<PWEditViewController*>(top());
        ASSERT_NE(edit, nullptr);
    }

    // Clears both fields first so each call starts from empty text, then types both passwords and
    // taps confirm.
    void enter(const QString& oldPassword, const QString& newPassword) {
        edit->oldTextFild()->clear();
        edit->newTextField()->clear();
        ui::type(edit->oldTextFild(), oldPassword);
        ui::type(edit->newTextField(), newPassword);
        ui::tapOnWindow(edit->sureButton());
    }

    QPointer<PWEditViewController> edit;
};

TEST_F(PWEditViewControllerTest, OnlyTheFieldBeingEditedShowsItsClearButton) {
    expectClearButtonOnlyWhileEditing(edit->oldTextFild(), "vantiro123", edit->newTextField(),
                                      "newpass1");
}

TEST_F(PWEditViewControllerTest, LocalChecksSendNothing) {
    EXPECT_EQ(edit->customNavBar()->titleLabel()->text(), "修改密码");
    struct Case {
        QString oldPassword;
        QString newPassword;
        QString toast;
    };
    // The old password is checked first: with both fields empty, the toast is about the old one.
    // New passwords outside 6 to 12 characters are refused: 5 characters and 13 characters both
    // get the length toast; an inner blank gets its own toast.
    const Case cases[] = {
        {"", "", "旧密码不能为空"},
        {"", "abcdef", "旧密码不能为空"},
        {"vantiro123", "abcde", "密码长度为6~12位"},
        {"vantiro123", "abc def", "密码不能包含空格"},
        {"vantiro123", "", "密码不能为空"},
        {"vantiro123", "1234567890123", "密码长度为6~12位"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        ui::forgetToasts();
        enter(c.oldPassword, c.newPassword);
        EXPECT_TRUE(ui::toasts().contains(c.toast));
    }
    // Waits out any request in flight before asserting that none reached changePassword.
    ui::waitForRequestsToFinish();
    EXPECT_EQ(backend->apiCount("User/changePassword"), 0);
}

TEST_F(PWEditViewControllerTest, ChangeSendsDigestsKeepsTheNewCredentialAndClosesToSettings) {
    backend->replyEnvelope("User/changePassword", 0, "修改成功");
    enter("vantiro123", "newpass1");
    // One progress HUD shows while the request is out.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 1);
    PWEditSuccessViewController* notice = nullptr;
    ASSERT_TRUE(ui::waitUntil([&] {
        notice = qobject_cast<PWEditSuccessViewController*>(edit->presentedViewController());
        return notice != nullptr;
    }));
    // Both passwords are sent as MD5 digests, never as typed.
    EXPECT_EQ(backend->lastApiBody("User/changePassword"),
              (QJsonObject{{"userId", 10001},
                           {"passWord", stringMD5::md5StringWithString("vantiro123")},
                           {"newPassword", stringMD5::md5StringWithString("newpass1")}}));
    // The new digest replaces the stored one, and no plain userPassword default is kept.
    EXPECT_EQ(CredentialStore::passwordDigest(), stringMD5::md5StringWithString("newpass1"));
    EXPECT_TRUE(stored("userPassword").isEmpty());
    EXPECT_EQ(notice->accountLabel()->text(), "账户信息:13800138000");
    EXPECT_TRUE(notice->pwLabel()->text().startsWith("账户密码:"));
    // The success notice shows the account but never the new password in clear text.
    EXPECT_EQ(ui::findByText(notice->view(), "newpass1"), nullptr);
    EXPECT_FALSE(notice->pwLabel()->text().contains("newpass1"));

    // Closing the notice returns to settings, and the password screen is deleted.
    ui::tapOnWindow(notice->closeButton());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == settings; }));
    EXPECT_FALSE(edit);
}

TEST_F(PWEditViewControllerTest, RefusalShowsWhyAndTransportFailureNothing) {
    const QString before = CredentialStore::passwordDigest();
    // Code 2 refuses: the backend's message shows as a toast and both fields keep their text.
    backend->replyEnvelope("User/changePassword", 2, "旧密码错误");
    enter("wrong-old", "newpass1");
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    EXPECT_TRUE(ui::toasts().contains("旧密码错误"));
    EXPECT_EQ(edit->oldTextFild()->text(), "wrong-old");
    EXPECT_EQ(edit->newTextField()->text(), "newpass1");

    Response dropped;
    dropped.dropConnection = true;
    backend->reply("User/changePassword", dropped);
    const int toasts = ui::toasts().size();
    ui::tapOnWindow(edit->sureButton());
    // The network layer sends a request once more when a reused connection closes before any
    // answer, so the dropped request may arrive twice.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/changePassword") >= 2; }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    // A transport failure adds no toast, so the count cannot grow.
    EXPECT_LE(ui::toasts().size(), toasts);
    // The HUD is hidden again after the failure.
    EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
    EXPECT_EQ(CredentialStore::passwordDigest(), before);
    EXPECT_EQ(edit->presentedViewController(), nullptr);
}

// The password screen goes before the answer of its change (the app took it away
// meanwhile): an accepted change still keeps the new credential for the automatic sign-in
// and presents nothing; a refusal still says why and keeps the old one.
TEST_F(PWEditViewControllerTest, AScreenGoneBeforeTheAnswerStillKeepsAnAcceptedChange) {
    const QString before = CredentialStore::passwordDigest();
    Response refused = Response::envelope(2, "旧密码错误");
    refused.delayMs = 300;
    backend->reply("User/changePassword", refused);
    enter("wrong-old", "newpass1");
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/changePassword") == 1; }));
    // Pops the screen while the refusal is still delayed.
    navigation->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return edit.isNull(); }));
    // The refusal toast still shows after the screen is gone, and the stored digest is untouched.
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("旧密码错误"); }));
    EXPECT_EQ(CredentialStore::passwordDigest(), before);

    // Reopens a fresh password screen from settings for the accepted case.
    ui::tapOnWindow(row(0));
    edit = qobject_cast<PWEditViewController*>(top());
    ASSERT_NE(edit, nullptr);
    Response accepted = Response::envelope(0, "修改成功");
    accepted.delayMs = 300;
    backend->reply("User/changePassword", accepted);
    enter("vantiro123", "newpass1");
    // The log is not cleared, so this second request makes the count 2.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/changePassword") == 2; }));
    navigation->popViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return edit.isNull(); }));
    // The new digest is stored even though the screen was deleted first.
    ASSERT_TRUE(ui::waitUntil([] {
        return CredentialStore::passwordDigest() == stringMD5::md5StringWithString("newpass1");
    }));
    ASSERT_TRUE(ui::waitForRequestsToFinish());
    ui::processEvents();
    // Nothing is presented, because no screen remains to show the notice.
    EXPECT_EQ(window->findChild<PWEditSuccessViewController*>(), nullptr);
    EXPECT_EQ(top(), settings.data());
}

TEST_F(PWEditViewControllerTest, OnlyTheNewPasswordCanBeShownAndNeitherTakesPaste) {
    auto* oldRow =
        static_cast<PWEditCell*>(edit->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    auto* newRow =
        static_cast<PWEditCell*>(edit->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    EXPECT_EQ(oldRow->pwTitle()->text(), "旧密码");
    // Only the new password's row offers a reveal button.
    EXPECT_FALSE(ui::isShown(oldRow->secuButton()));
    EXPECT_TRUE(ui::isShown(newRow->secuButton()));
    ui::type(edit->newTextField(), "newpass1");
    EXPECT_EQ(edit->newTextField()->echoMode(), QLineEdit::Password);
    // The reveal button switches only the new field to normal echo; the old field stays masked.
    ui::tapOnWindow(newRow->secuButton());
    EXPECT_EQ(edit->newTextField()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(edit->oldTextFild()->echoMode(), QLineEdit::Password);

    QApplication::clipboard()->setText("pasted1");
    edit->oldTextFild()->setFocus();
    // Pasting into the old field leaves it empty.
    QTest::keySequence(edit->oldTextFild(), QKeySequence::Paste);
    EXPECT_TRUE(edit->oldTextFild()->text().isEmpty());
    // Select-all in the new field selects nothing.
    QTest::keySequence(edit->newTextField(), QKeySequence::SelectAll);
    EXPECT_FALSE(edit->newTextField()->hasSelectedText());
}
