/*
 * Drives the wizard's invitation screen through a fake backend and checks what each tile does. The
 * share-info answer holds a record whose type echoes the requested one, plus a decoy. Short
 * parameters are issued in order as P1, P2 and so on, so each assertion shows which record and
 * which fetch a screen used. Each test taps a tile, waits for its requests and closes the alert a
 * share leaves before the next tap.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "TeamFixture.h"
#include "kits/ShareKit.h"
#include "platform/AlertController.h"
#include "shell/IdentityModel.h"
#include "teams/InviteWayViewController.h"
#include "teams/MobileViewController.h"
#include "teams/PeopleCell.h"
#include "teams/QRCodeViewController.h"

using backend::Request;
using backend::Response;

// The invitation step at the end of the team creator's registration, on the wizard's stack.
class InviteWayViewControllerTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        // Each answer names its channel, so it shows which record a screen took.
        backend->onApi("MobileBusi/GetShareInfoResponse", [](const Request& request) {
            const QString type = QString::number(request.json.value("type").toInteger());
            return Response::envelope(
                0, "",
                QJsonArray{QJsonObject{{"type", type},
                                       {"linkUrl", "http://127.0.0.1/invite/" + type},
                                       {"title", "$USER$邀请您加入$COMP$"},
                                       {"content", "$SN$邀请您 $linkUrl$"},
                                       {"iconUrl", "http://127.0.0.1/icon.png"}},
                           QJsonObject{{"type", "other"}, {"linkUrl", "http://wrong"}}});
        });
        // The counter `issued` starts at zero in each test, so the Nth short-parameter request of
        // a test is answered with PN.
        backend->onApi("Frame/getShortParam", [this](const Request&) {
            return Response::envelope(0, "", QString("P%1").arg(++issued));
        });
    }
    void TearDown() override {
        qunsetenv("VANTIRO_CONTACTS");
        TeamFixture::TearDown();
    }
    InviteWayViewController* openScreen(const QString& teamId = "543") {
        screen = new InviteWayViewController();
        screen->identityModel()->setUserId("42");
        screen->identityModel()->setUserName("李队长");
        screen->identityModel()->setPdName("先锋小队");
        screen->setTeamId(teamId);
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }
    void tapTile(int tag) {
        tapInWindow(screen->tileWithTag(tag));
        // Replies are handled before the test looks at shares, pushed screens or toasts.
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
    }
    void closeAlert() {
        AlertController* alert = nullptr;
        // The alert comes after the share's replies, so the test waits for it. Waiting for it to
        // vanish keeps the next tap from landing on it.
        ASSERT_TRUE(ui::waitUntil([&] { return (alert = window->findChild<AlertController*>()); }));
        alert->tapAction(0);
        ui::waitUntil([&] { return window->findChild<AlertController*>() == nullptr; });
    }

    QPointer<InviteWayViewController> screen;
    int issued = 0;
};

TEST_F(InviteWayViewControllerTest, EveryTapAsksAgainAndSharesWithTheWizardsNames) {
    openScreen();
    // Tag 1002 asks for type 100901. Tapping it again fetches the record and a new short parameter
    // again, giving P1 and then P2.
    tapTile(1002);
    closeAlert();
    tapTile(1002);
    EXPECT_EQ(backend->apiCount("MobileBusi/GetShareInfoResponse"), 2);
    EXPECT_EQ(backend->apiCount("Frame/getShortParam"), 2);
    ASSERT_EQ(ShareKit::shares().size(), 2);
    // Each share carries the short parameter just issued.
    EXPECT_EQ(ShareKit::shares().at(0).url.toString(), "http://127.0.0.1/invite/100901?p=P1");
    EXPECT_EQ(ShareKit::shares().at(1).url.toString(), "http://127.0.0.1/invite/100901?p=P2");
    EXPECT_EQ(ShareKit::shares().at(1).title, "李队长邀请您加入先锋小队");
    EXPECT_EQ(ShareKit::shares().at(1).text, "李队长邀请您 http://127.0.0.1/invite/100901?p=P2");
    closeAlert();

    // Tag 1003 asks for type 100903 with kind 1 and takes P3.
    tapTile(1003);
    EXPECT_EQ(backend->lastApiBody("MobileBusi/GetShareInfoResponse"),
              (QJsonObject{{"type", 100903}, {"kind", 1}}));
    ASSERT_EQ(ShareKit::shares().size(), 3);
    EXPECT_EQ(ShareKit::shares().last().platform, ShareKit::Platform::QQ);
    closeAlert();

    tapTile(1001);
    auto* mobile = top<MobileViewController>();
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->teamID(), "543");
    // Only $SN$ is filled in for the mobile screen, and $linkUrl$ is left for that screen. Its
    // link carries P4 because 1003 took P3.
    EXPECT_EQ(mobile->msgContent(), "李队长邀请您 $linkUrl$");
    EXPECT_EQ(mobile->targetURL(), "http://127.0.0.1/invite/100905?p=P4");
    EXPECT_TRUE(mobile->inviteCode().isEmpty());
    navigation->popViewController(false);
    ui::processEvents();

    // Tag 1004 asks for type 100906. P5 follows the four parameters issued above.
    tapTile(1004);
    auto* code = top<QRCodeViewController>();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->urlStr(), "http://127.0.0.1/invite/100906?p=P5");
    EXPECT_EQ(code->teamID(), "543");
}

TEST_F(InviteWayViewControllerTest, TheTextToAFriendCarriesTheWizardsNameAndTheLink) {
    const QString book = homePath() + "/contacts.vcf";
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\nVERSION:3.0\nN:;alice;;;\nTEL:13900000001\nEND:VCARD\n");
    file.close();
    qputenv("VANTIRO_CONTACTS", book.toUtf8());
    backend->replyEnvelope("Comp/GetInvitersFromContacts", 0, "",
                           QJsonArray{QJsonObject{{"mobile", "13900000001"}, {"inviteState", 2}}});
    openScreen();
    tapTile(1001);
    auto* mobile = top<MobileViewController>();
    ASSERT_NE(mobile, nullptr);
    ASSERT_TRUE(ui::waitUntil([&] { return mobile->listTable() != nullptr; }));
    ui::processEvents();
    auto* row = qobject_cast<PeopleCell*>(mobile->listTable()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    tapInWindow(row->flagLabel());
    ASSERT_NE(mobile->msgController(), nullptr);
    EXPECT_EQ(mobile->msgController()->body(), "李队长邀请您 http://127.0.0.1/invite/100905?p=P1");
}

TEST_F(InviteWayViewControllerTest, TheDataCarriesNumbersAndFailuresSayWhy) {
    // This team id has no leading digits.
    openScreen("团队543");
    tapTile(1002);
    // A team id that does not begin with digits goes as 0.
    EXPECT_EQ(QJsonDocument::fromJson(
                  backend->lastApiBody("Frame/getShortParam").value("data").toString().toUtf8())
                  .object(),
              (QJsonObject{
                  {"invitecode", 42}, {"compId", 0}, {"isUrl", 1}, {"isTeam", 1}, {"isSec", 0}}));
    closeAlert();

    // An empty list leaves the tap without a record: no short parameter is asked for and no toast
    // shows.
    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 0, "", QJsonArray());
    tapTile(1002);
    EXPECT_EQ(backend->apiCount("Frame/getShortParam"), 1);
    EXPECT_TRUE(ui::toasts().isEmpty());

    // A nonzero code shows the envelope's message as a toast.
    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 5, "渠道已关闭");
    tapTile(1003);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("渠道已关闭"); }));

    // An answer that is not JSON gives a fixed failure toast. The screen stays on top, and only
    // the first tap's share exists.
    backend->reply("MobileBusi/GetShareInfoResponse", Response::bytes("<html>", "text/html"));
    tapTile(1004);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("连接失败"); }));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(ShareKit::shares().size(), 1);
}
