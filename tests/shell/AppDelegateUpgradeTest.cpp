/*
 * Checks the upgrade check that runs each time the app becomes active. Each test answers
 * Frame/checkUpgrade with a chosen retObj, launches the app or sends it to the background and
 * back, and waits until that request has been counted and settled. It then inspects the visible
 * AlertController children of the window. A forced upgrade is announced on every activation with
 * the single button "前往AppStroe". An optional upgrade is announced once per run, with "知道了" before
 * "前往AppStroe". Malformed answers show nothing, and the version text is shown as plain text. Store
 * visits are counted from the itms-apps URLs the Application records.
 */
#include <QPushButton>

#include "platform/AlertController.h"
#include "platform/ShownText.h"
#include "shell/AppDelegateFixture.h"
#include "support/HostileTexts.h"

namespace {
// "status" must be the number 1, since test NoUpgradeOrBadAnswersShowNothing shows that the string
// "1" gets no alert. "isForceUpgrade", by contrast, is sent as the string "1" or "0".
QJsonObject upgrade(bool forced, const QString& name) {
    return QJsonObject{
        {"status", 1}, {"isForceUpgrade", forced ? "1" : "0"}, {"versionName", name}};
}
}  // namespace

class AppDelegateUpgradeTest : public AppDelegateTest {
protected:
    // The alerts now on screen.
    QList<AlertController*> alerts() const {
        // Dismissed alerts may remain children of the window, so only visible ones count.
        QList<AlertController*> shown;
        for (AlertController* alert : delegate->window()->findChildren<AlertController*>())
            if (alert->isVisible()) shown.append(alert);
        return shown;
    }

    QStringList buttonsOf(const AlertController* alert) const {
        QStringList titles;
        // Titles keep the alert's action order, so comparisons also check button order.
        for (const auto& action : alert->actions()) titles << action.title;
        return titles;
    }

    // The app goes to the background and comes back.
    static void comeBack() {
        // Going to the background and then becoming active is what starts a fresh check on an app
        // that is already running.
        Application::shared().enterBackground();
        Application::shared().becomeActive();
    }

    // One activation answered with `retObj`; waits until its answer has been handled.
    void activate(const QJsonObject& retObj) {
        // The reply is registered before the activation so that its request finds it. The count is
        // read before launching, so a rise of exactly one is this activation's request.
        backend->replyEnvelope("Frame/checkUpgrade", 0, "", retObj);
        const int before = backend->apiCount("Frame/checkUpgrade");
        if (!delegate)
            launch();
        else
            comeBack();
        ASSERT_TRUE(
            ui::waitUntil([&] { return backend->apiCount("Frame/checkUpgrade") == before + 1; }));
        settle();
    }

    void tapButton(const QString& title) {
        // Requires exactly one visible alert, then waits until the tap has dismissed it.
        ASSERT_EQ(alerts().size(), 1);
        QWidget* button = ui::findByText(alerts().first(), title);
        ASSERT_NE(button, nullptr);
        ui::tap(button);
        ASSERT_TRUE(ui::waitUntil([&] { return alerts().isEmpty(); }));
    }

    int storeOpenings() const {
        int count = 0;
        // The count covers the whole run, not one activation, so callers expect running totals.
        for (const QUrl& url : Application::shared().openedURLs())
            if (url.scheme() == "itms-apps") ++count;
        return count;
    }
};

TEST_F(AppDelegateUpgradeTest, ForcedUpgradeIsAnnouncedOnEveryActivation) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        activate(upgrade(true, "3.1 修复了已知问题"));
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_EQ(alerts().first()->title(), "更新通知");
        EXPECT_EQ(alerts().first()->message(), "3.1 修复了已知问题");
        EXPECT_EQ(buttonsOf(alerts().first()), QStringList{"前往AppStroe"});
        tapButton("前往AppStroe");
        // The store URLs accumulate across rounds, so round 1 expects 1 opening and round 2
        // expects 2.
        EXPECT_EQ(storeOpenings(), round);
    }
}

TEST_F(AppDelegateUpgradeTest, OptionalUpgradeIsAnnouncedOncePerRun) {
    activate(upgrade(false, "3.2"));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(buttonsOf(alerts().first()), (QStringList{"知道了", "前往AppStroe"}));
    tapButton("知道了");
    EXPECT_EQ(storeOpenings(), 0);
    // The same optional answer on a second activation of the same run must show nothing.
    activate(upgrade(false, "3.2"));
    EXPECT_TRUE(alerts().isEmpty());
}

// The optional alert's two buttons stand side by side, parted by a line down between them,
// as the line above them parts them from the text.
TEST_F(AppDelegateUpgradeTest, TheOptionalAlertsButtonsArePartedByALine) {
    activate(upgrade(false, "3.2"));
    ASSERT_EQ(alerts().size(), 1);
    const QRect later = ui::frameInWindow(ui::findByText(alerts().first(), "知道了"));
    const QRect store = ui::frameInWindow(ui::findByText(alerts().first(), "前往AppStroe"));
    ASSERT_EQ(later.top(), store.top()) << "side by side";
    const QImage shot = delegate->window()->grab().toImage();
    // The colour on the buttons' top edge is taken as the separator line. It must differ from the
    // button's centre, and the store button's left column must match it from top+1 to bottom-2.
    const QColor line = shot.pixelColor(store.center().x(), store.top());
    EXPECT_NE(line, shot.pixelColor(store.center())) << "a line above the buttons";
    for (int y = store.top() + 1; y < store.bottom() - 1; ++y)
        EXPECT_EQ(shot.pixelColor(store.left(), y), line) << y;
}

TEST_F(AppDelegateUpgradeTest, OptionalAfterForcedAndForcedAfterOptional) {
    activate(upgrade(true, "4.0"));
    tapButton("前往AppStroe");
    // An optional upgrade still shows after a forced one was handled, and a forced one still shows
    // after an optional one. Two store taps give a total of 2.
    activate(upgrade(false, "4.1"));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(buttonsOf(alerts().first()), (QStringList{"知道了", "前往AppStroe"}));
    tapButton("前往AppStroe");
    EXPECT_EQ(storeOpenings(), 2);

    activate(upgrade(true, "5.0"));
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(buttonsOf(alerts().first()), QStringList{"前往AppStroe"});
}

TEST_F(AppDelegateUpgradeTest, AStillShownForcedAlertIsNotDoubled) {
    activate(upgrade(true, "4.0"));
    // The second activation arrives while the first forced alert is still visible.
    activate(upgrade(true, "4.0"));
    EXPECT_EQ(alerts().size(), 1);
}

TEST_F(AppDelegateUpgradeTest, NoUpgradeOrBadAnswersShowNothing) {
    // The answers are status 0, status as the string "1", a null status and an empty object.
    const QJsonObject answers[] = {QJsonObject{{"status", 0}}, QJsonObject{{"status", "1"}},
                                   QJsonObject{{"status", QJsonValue()}}, QJsonObject{}};
    for (const QJsonObject& answer : answers) activate(answer);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(AppDelegateUpgradeTest, TheVersionsTextIsShownAsItIsNeverAsMarkup) {
    // The texts come from hostile::Reads, and reads.anyRead() must stay false while each one is
    // displayed.
    hostile::Reads reads(*backend);
    for (const hostile::Text& c : reads.texts()) {
        SCOPED_TRACE(c.name);
        activate(upgrade(true, c.text));
        // A long answer may be read after the one that settles the requests.
        ASSERT_TRUE(ui::waitUntil([&] { return alerts().size() == 1; }));
        hostile::expectShownAsText(alerts().first(),
                                   ShownText::cut(c.text, ShownText::kAlertCharacters));
        EXPECT_FALSE(reads.anyRead());
        tapButton("前往AppStroe");
    }
}

// The upgrade alerts are the app's own, not the main screens': shown over them, they stay when
// the network's return signs in again, refused, and the app leaves for the sign-in screen.
TEST_F(AppDelegateUpgradeTest, AnUpgradeAlertStaysWhenTheAppLeavesForTheSignInScreen) {
    // Each round uses a fresh launch, without network, onto the tab bar. When the network returns,
    // the stored sign-in is refused with "密码错误" and the root turns into the login stack.
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "forced" : "optional");
        storeSignedInUser();
        UserDefaults::standardUserDefaults().setObject("master", "type");
        launchAndSettle(false);
        ASSERT_TRUE(root()->inherits("VTTabbarController"));
        activate(upgrade(forced, "3.2"));
        ASSERT_EQ(alerts().size(), 1);

        backend->replyEnvelope("MobileUser/login", 1, "密码错误");
        Reachability::shared().setReachableForTesting(true);
        ASSERT_TRUE(ui::waitUntil([&] {
            auto* guide = qobject_cast<NavigationController*>(root());
            return guide && guide->topViewController()->inherits("LoginViewController");
        }));
        ui::processEvents();
        ASSERT_EQ(alerts().size(), 1);
        ASSERT_NO_FATAL_FAILURE(tapButton("前往AppStroe"));
        // Dropping the delegate makes the next round's activate() launch the app anew. The store
        // openings persist, so the total after both rounds is 2.
        Application::shared().setDelegate(nullptr);
        delegate.reset();
    }
    EXPECT_EQ(storeOpenings(), 2);
}
