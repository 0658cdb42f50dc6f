/*
 * Tests the "联系客服" row of the "我的" tab against a chat service run by the test on a local port.
 * SetUp starts that service, puts its URL in the environment, sets the answer wait for the next
 * chat kit and scripts the profile answer before install() builds the tabs. The helpers find the
 * newest visible alert, tap the row at section 2, row 1, and pick the online chat on its sheet.
 * The tests cover the sheet and the hotline, one group against several or none, a refused or
 * silent sign-in, repeated taps, reopening the room and a tab change during sign-in.
 */
#include <QJsonArray>
#include <QNetworkRequest>

#include "SignedInTabs.h"
#include "account/CustomerServiceEntry.h"
#include "backend/ChatService.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/files/KFProfileManager.h"
#include "kits/ChatKit.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertController.h"
#include "support/ChatTest.h"

// The "联系客服" row of the "我的" tab against a chat service of the test's own.
class CustomerServiceEntryTest : public SignedInTabsTest {
protected:
    void SetUp() override {
        SignedInTabsTest::SetUp();
        chat = std::make_unique<backend::ChatService>();
        // A zero from listenLocal fails SetUp before the chat URL is ever set.
        ASSERT_NE(chat->listenLocal(), 0);
        // Set before install(), so it is already in place when the tabs are built.
        qputenv("VANTIRO_CHAT_URL", chat->url().toUtf8());
        // Holds for the next kit made; ASecondTapWhileSigningInIsIgnored sets the short wait and
        // resets the kit to use it.
        chatAnswerWaits::setForNextKit(chatAnswerWaits::kPatientMs);
        // The userId "10001" scripted here is what the tests later find in the chat's login frames
        // and in the file pickers' user.
        backend->replyEnvelope("User/GetDetailUsrMsg", 0, "",
                               QJsonObject{{"usrName", "王小明"}, {"userId", "10001"}});
        install();
        ASSERT_NE(my, nullptr);
    }
    void TearDown() override {
        SignedInTabsTest::TearDown();
        chat.reset();
        qunsetenv("VANTIRO_CHAT_URL");
        // Both chat variables are cleared so the next test starts without them.
        qunsetenv("VANTIRO_CHAT_TIMEOUT_MS");
    }

    AlertController* shownAlert() const {
        // The walk runs from the end of the list, so the alert found last wins; after the hotline
        // is tapped, the call alert shown over the sheet is returned.
        const auto alerts = window->findChildren<AlertController*>();
        for (auto it = alerts.rbegin(); it != alerts.rend(); ++it)
            if ((*it)->isVisible()) return *it;
        return nullptr;
    }
    QStringList titles(AlertController* alert) const {
        QStringList list;
        for (const auto& action : alert->actions()) list.append(action.title);
        return list;
    }
    void tapServiceRow() {
        // Section 2, row 1 of the "我的" table; the feedback tests tap row 0 of the same section.
        ui::tapOnWindow(my->tableView()->cellForRowAtIndexPath(IndexPath{2, 1}));
    }
    // Taps the row and the sheet's online chat.
    void startChat() {
        tapServiceRow();
        ASSERT_NE(shownAlert(), nullptr);
        // An ASSERT inside this void helper ends only the helper, so the tests check what follows
        // with their own waits.
        ui::tap(ui::findByText(shownAlert(), "Tavik--在线客服"));
    }
    KFChatRoomViewController* openedRoom() const {
        // Null until a chat room is the top controller, which makes it a wait condition.
        return qobject_cast<KFChatRoomViewController*>(top());
    }

    std::unique_ptr<backend::ChatService> chat;
};

TEST_F(CustomerServiceEntryTest, TheSheetOffersTheChatAndTheHotline) {
    tapServiceRow();
    AlertController* sheet = shownAlert();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), AlertController::Style::ActionSheet);
    EXPECT_EQ(titles(sheet), QStringList({"Tavik--在线客服", "客服电话：400-880-6655", "取消"}));
    ui::tap(ui::findByText(sheet, "客服电话：400-880-6655"));
    AlertController* call = shownAlert();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->title(), "Tavik");
    EXPECT_EQ(call->message(), "是否拨打客服电话？");
    // Cancelling the call alert must open no URL at all.
    ui::tap(ui::findByText(call, "取消"));
    EXPECT_TRUE(Application::shared().openedURLs().isEmpty());
    tapServiceRow();
    ui::tap(ui::findByText(shownAlert(), "客服电话：400-880-6655"));
    ui::tap(ui::findByText(shownAlert(), "好的"));
    // Only the confirmed call opens a URL: a tel: URL with the hotline's number, once.
    EXPECT_EQ(Application::shared().openedURLs(), QList<QUrl>({QUrl("tel:400-880-6655")}));
}

TEST_F(CustomerServiceEntryTest, OneGroupOpensTheRoomAtOnce) {
    chat->setAgentGroups(QJsonArray{QJsonObject{{"name", "客服"}, {"id", "2001"}}});
    // Waits for the profile, so that the login frame can carry the user's name.
    ASSERT_TRUE(ui::waitUntil([&] { return my->person() != nullptr; }));
    startChat();
    // The indicator turns while the kit signs in and stops once the room is pushed.
    EXPECT_TRUE(my->serviceEntry()->indicatorView()->isAnimating());
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    // With a single group the room opens with an empty peer id; a chosen group gives its id
    // instead (1002 below).
    EXPECT_EQ(openedRoom()->peerId(), "");
    EXPECT_TRUE(openedRoom()->isPush());
    EXPECT_FALSE(my->serviceEntry()->indicatorView()->isAnimating());
    // The pushed room hides the tab's own view.
    EXPECT_FALSE(ui::isShown(tabs->myView()));
    const auto logins = chat->frames("login");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].value("userId").toString(), "10001");
    EXPECT_EQ(logins[0].value("userName").toString(), "王小明");
    // The file pickers list the chat user's folders.
    EXPECT_EQ(KFProfileManager::sharedInstance().currentUser(), "10001");
}

// The session the back end handed out with an answer goes with the chat's connection, so
// that the chat service signs in that session's user alone.
TEST_F(CustomerServiceEntryTest, TheChatConnectsWithTheBackEndsSession) {
    // Replaces SetUp's profile answer with one that also sets a session cookie.
    backend->onApi("User/GetDetailUsrMsg", [](const backend::Request&) {
        backend::Response answer = backend::Response::envelope(
            0, "", QJsonObject{{"usrName", "王小明"}, {"userId", "10001"}});
        answer.headers.append(
            qMakePair(QByteArray("Set-Cookie"), QByteArray("vantiro_session=abc123; Path=/")));
        return answer;
    });
    // Installs again, so the profile is fetched while this handler is in place.
    install();
    QByteArrayList handshakes;
    // Records each handshake's Cookie header and takes only the login that carries the session
    // from the profile answer.
    chat->setLoginCheck([&](const QJsonObject&, const QNetworkRequest& handshake) {
        handshakes.append(handshake.rawHeader("Cookie"));
        return handshake.rawHeader("Cookie") == "vantiro_session=abc123"
                   ? backend::ChatService::Login::Taken
                   : backend::ChatService::Login::Refused;
    });
    chat->setAgentGroups(QJsonArray{QJsonObject{{"name", "客服"}, {"id", "2001"}}});
    ASSERT_TRUE(ui::waitUntil([&] { return my->person() != nullptr; }));
    startChat();
    // Waits for either outcome, so a refused login fails fast on the next check instead of timing
    // out.
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr || !handshakes.isEmpty(); }));
    // Exactly one handshake, and it carries the session cookie.
    EXPECT_EQ(handshakes, QByteArrayList{"vantiro_session=abc123"});
    EXPECT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
}

TEST_F(CustomerServiceEntryTest, BeforeTheProfileHasArrivedTheChatSignsInWithoutAName) {
    backend->replyEnvelope("User/GetDetailUsrMsg", 1, "失败");
    install();
    // Two profile requests, SetUp's and this install's; by then the failing answer has come in, so
    // no name is known at sign-in.
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("User/GetDetailUsrMsg") >= 2; }));
    chat->setAgentGroups(QJsonArray{QJsonObject{{"name", "客服"}, {"id", "2001"}}});
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    const auto logins = chat->frames("login");
    ASSERT_EQ(logins.size(), 1);
    // The login goes on with an empty name and still sends the user id.
    EXPECT_EQ(logins[0].value("userName").toString(), "");
    EXPECT_EQ(logins[0].value("userId").toString(), "10001");
}

TEST_F(CustomerServiceEntryTest, SeveralOrNoGroupsAreOfferedToChoose) {
    // No groups are set here, so the choice lists the chat service's own: three of them after
    // "取消".
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    AlertController* choice = shownAlert();
    EXPECT_EQ(choice->message(), "选择您咨询的类型或业务部门(对应技能组)");
    EXPECT_EQ(titles(choice), QStringList({"取消", "售前咨询", "售后服务", "提现问题"}));
    // While the choice is open the entry still counts as untapped, so a later tap starts over.
    EXPECT_TRUE(my->serviceEntry()->isFirstClick());
    ui::tap(ui::findByText(choice, "售后服务"));
    ASSERT_NE(openedRoom(), nullptr);
    // "售后服务" opens the room with the peer id the service gives that group.
    EXPECT_EQ(openedRoom()->peerId(), "1002");

    navigation->popToRootViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));
    // An empty group list still shows the choice, with "取消" alone.
    chat->setAgentGroups({});
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
    EXPECT_EQ(titles(shownAlert()), QStringList({"取消"}));
}

TEST_F(CustomerServiceEntryTest, AFailedSignInSaysSoAndTheNextTapWorks) {
    chat->setRefusesLogin(true);
    startChat();
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("连接客服失败，请重试"); }));
    EXPECT_FALSE(my->serviceEntry()->indicatorView()->isAnimating());
    // After the refusal the entry is back to its first-tap state, which lets the next tap sign in
    // again.
    EXPECT_TRUE(my->serviceEntry()->isFirstClick());
    chat->setRefusesLogin(false);
    chat->setAgentGroups(QJsonArray{QJsonObject{{"name", "客服"}, {"id", "2001"}}});
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    // Two login frames: the refused one and the one that succeeded.
    EXPECT_EQ(chat->count("login"), 2);
}

TEST_F(CustomerServiceEntryTest, ASecondTapWhileSigningInIsIgnored) {
    chatAnswerWaits::setForNextKit(chatAnswerWaits::kShortMs);
    // The kit is made anew so that it takes the short wait set just above.
    ChatKit::resetForTesting();
    chat->setFault(backend::ChatService::Fault::NoAnswer);
    startChat();
    // The second tap comes while the first sign-in has no answer yet.
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("login") >= 1; }));
    // Allows the short answer wait plus ten seconds for the failure toast.
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("连接客服失败，请重试"); },
                              chatAnswerWaits::kShortMs + 10000));
    // Only the first tap sent a login frame.
    EXPECT_EQ(chat->count("login"), 1);
}

TEST_F(CustomerServiceEntryTest, TheRoomOpensAgainAfterItWasLeftByAnyPath) {
    chat->setAgentGroups(QJsonArray{QJsonObject{{"name", "客服"}, {"id", "2001"}}});
    // Left by "注销": the kit signs out.
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    ui::tap(openedRoom()->logoutButton());
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));
    ASSERT_TRUE(ui::waitUntil([] { return !ChatKit::sharedInstance()->isSignedIn(); }));
    // Left without signing out (back to the tab's root): the kit stays signed in.
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    navigation->popToRootViewController(false);
    ASSERT_TRUE(ui::waitUntil([&] { return top() == my; }));
    EXPECT_TRUE(ChatKit::sharedInstance()->isSignedIn());
    startChat();
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    // Three login frames, one per tap, including the tap made while the kit was still signed in.
    EXPECT_EQ(chat->count("login"), 3);
    // The reopened room shows its message table.
    EXPECT_TRUE(ui::isShown(openedRoom()->chatTableView()));
}

// The user may leave for another tab while the chat service signs them in: the room they
// asked for is pushed on the "我的" stack, and that tab comes to the front to show it.
struct TabChangeCase {
    // Shown in test names through PrintTo and the name generator below.
    const char* name;
    bool goesToTheMarket;
    bool oneGroup;  // the room opens at once; otherwise the user chooses "售后服务"
};
// Each row is one instance of TheRoomAskedForIsShown.
const TabChangeCase kTabChangeCases[] = {
    {"StayedOnMy", false, false},
    {"WentToTheMarket", true, false},
    {"WentToTheMarketWithOneGroup", true, true},
};
void PrintTo(const TabChangeCase& row, std::ostream* out) {
    *out << row.name;
}

class ServiceRoomAfterTabChangeTest : public CustomerServiceEntryTest,
                                      public ::testing::WithParamInterface<TabChangeCase> {};

TEST_P(ServiceRoomAfterTabChangeTest, TheRoomAskedForIsShown) {
    const TabChangeCase& row = GetParam();
    if (row.oneGroup)
        chat->setAgentGroups(QJsonArray{QJsonObject{{"name", "客服"}, {"id", "2001"}}});
    // Login answers are held until releaseHeld(), so the tab can change while the sign-in is still
    // open.
    chat->holdAnswers("login");
    startChat();
    // The login frame has arrived but is not yet answered.
    ASSERT_TRUE(ui::waitUntil([&] { return chat->count("login") == 1; }));
    VTTabBar* bar = tabs->myView();
    if (row.goesToTheMarket) {
        // Button 0 of the tab bar selects the market tab, index 0.
        ui::tapOnWindow(bar->buttons().value(0));
        ASSERT_EQ(tabs->selectedIndex(), 0);
    }
    chat->releaseHeld();
    if (!row.oneGroup) {
        ASSERT_TRUE(ui::waitUntil([&] { return shownAlert() != nullptr; }));
        // Without a single group the user first picks "售后服务" from the choice.
        ui::tapOnWindow(ui::findByText(shownAlert(), "售后服务"));
    }
    ASSERT_TRUE(ui::waitUntil([&] { return openedRoom() != nullptr; }));
    // Empty peer id for the single group, the chosen group's 1002 otherwise.
    EXPECT_EQ(openedRoom()->peerId(), row.oneGroup ? "" : "1002");
    // Whatever tab was chosen, the "我的" navigation is brought to the front, its button (index 2)
    // is selected and the tab bar is hidden under the room.
    EXPECT_EQ(tabs->selectedViewController(), navigation.data());
    EXPECT_EQ(bar->selectedBtn(), bar->buttons().value(2));
    EXPECT_TRUE(ui::waitUntil([&] { return ui::isShown(openedRoom()->chatTableView()); }));
    EXPECT_TRUE(tabs->isTabBarHidden());
}

// The rows' names become the test names.
INSTANTIATE_TEST_SUITE_P(Rows, ServiceRoomAfterTabChangeTest, ::testing::ValuesIn(kTabChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });
