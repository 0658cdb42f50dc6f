/*
 * Exercises the member invitation screen, whose table lists four channels, against canned backend
 * replies. The fixture answers share-info with five records. It answers the short-parameter call
 * with a value made of characters a query must escape, so the expected link shows the escaping.
 * The first channel tap fetches both, and later taps are served from what the screen kept. Tests
 * count requests to see which taps reached the backend, and wait for requests and then events
 * before checking shares, pushed screens, alerts or toasts.
 */
#include <QJsonArray>
#include <QJsonDocument>

#include "TeamFixture.h"
#include "kits/ShareKit.h"
#include "platform/AlertController.h"
#include "shell/CustomNaviBar.h"
#include "teams/MethodViewController.h"
#include "teams/MobileViewController.h"
#include "teams/QRCodeViewController.h"

using backend::Request;
using backend::Response;

namespace {
// Builds a share-info record of the given type. Its placeholders show which ones a screen fills in
// and which it leaves.
QJsonObject record(const QString& type, const QString& linkUrl = "http://127.0.0.1/invite/team") {
    return {{"type", type},
            {"linkUrl", linkUrl},
            {"title", "$USER$邀请您加入$COMP$"},
            {"content", "$SN$说: 点击 $linkUrl$ 加入"},
            {"iconUrl", "http://127.0.0.1/teams/picture/0.svg"}};
}
// A short parameter with every character a query value must escape.
const QString kShortParam = "a&b#c+d e";
// Each of &, #, + and space is percent-encoded, as %26, %23, %2B and %20, so the link differs from
// plainly appending the parameter.
const QString kInviteLink = "http://127.0.0.1/invite/team?p=a%26b%23c%2Bd%20e";
}  // namespace

class MethodViewControllerTest : public TeamFixture {
protected:
    void SetUp() override {
        TeamFixture::SetUp();
        // Share titles take the user name from user defaults, so $USER$ becomes this value.
        UserDefaults::standardUserDefaults().setObject("小王", "userName");
        backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 0, "",
                               QJsonArray{record("100901"), record("100903"), record("100905"),
                                          record("100906"), record("100902")});
        backend->replyEnvelope("Frame/getShortParam", 0, "", kShortParam);
    }
    MethodViewController* openScreen(const QString& teamID = "301") {
        screen = new MethodViewController();
        screen->setTeamID(teamID);
        screen->setTeamName("星火团队");
        screen->setInviteCode("INV301");
        navigation->pushViewController(screen, false);
        ui::processEvents();
        return screen;
    }
    void tapChannel(int row) {
        tapRow(screen->tableView(), 0, row);
        ASSERT_TRUE(ui::waitForRequestsToFinish());
        ui::processEvents();
    }
    // Sums both calls, so one count shows whether a tap reached the backend at all.
    int requests() const {
        return backend->apiCount("MobileBusi/GetShareInfoResponse") +
               backend->apiCount("Frame/getShortParam");
    }
    AlertController* waitForAlert() {
        AlertController* alert = nullptr;
        // Several alerts can be children of the window. Only shown ones count, and the last shown
        // one found is returned. The result is null if none appears before the wait ends.
        ui::waitUntil([&] {
            for (AlertController* shown : window->findChildren<AlertController*>())
                if (ui::isShown(shown)) alert = shown;
            return alert != nullptr;
        });
        return alert;
    }

    QPointer<MethodViewController> screen;
};

TEST_F(MethodViewControllerTest, TheFirstTapFetchesTheRestAreServedFromWhatWasKept) {
    openScreen();
    EXPECT_EQ(screen->customNavBar()->titleLabel()->text(), "成员邀请");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);

    tapChannel(1);
    // The request carries only kind 0, so one reply serves every channel, and each channel picks
    // its own record from it.
    EXPECT_EQ(backend->lastApiBody("MobileBusi/GetShareInfoResponse"), (QJsonObject{{"kind", 0}}));
    const QString data = backend->lastApiBody("Frame/getShortParam").value("data").toString();
    // The data is a JSON text with line breaks, so it is parsed and compared as a whole object.
    EXPECT_TRUE(data.contains('\n'));
    // Every value of the member screen's data is a text.
    EXPECT_EQ(QJsonDocument::fromJson(data.toUtf8()).object(), (QJsonObject{{"invitecode", "42"},
                                                                            {"compId", "301"},
                                                                            {"isUrl", "1"},
                                                                            {"isTeam", "0"},
                                                                            {"isSec", "0"},
                                                                            {"name", "Vantiro"}}));
    ASSERT_EQ(ShareKit::shares().size(), 1);
    const ShareKit::Share weChat = ShareKit::shares().last();
    EXPECT_EQ(weChat.platform, ShareKit::Platform::WeChatSession);
    EXPECT_EQ(weChat.title, "小王邀请您加入星火团队");
    // "$SN$" stays on this screen; the link is whole, its parameter escaped.
    EXPECT_EQ(weChat.text, "$SN$说: 点击 " + kInviteLink + " 加入");
    EXPECT_EQ(weChat.url.toString(QUrl::FullyEncoded), kInviteLink);
    // Decoding the query gives back the raw parameter, so nothing is lost in the escaping.
    EXPECT_EQ(QUrlQuery(weChat.url).queryItemValue("p", QUrl::FullyDecoded), kShortParam);
    EXPECT_EQ(weChat.thumbnail, "http://127.0.0.1/teams/picture/0.svg");
    AlertController* alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Tavik提醒");
    EXPECT_EQ(alert->message(), "分享成功");
    alert->tapAction(0);

    // QQ, the QR code and the address book need no request now.
    tapChannel(2);
    // Still two: the QQ share uses the kept records and the kept short parameter.
    EXPECT_EQ(requests(), 2);
    ASSERT_EQ(ShareKit::shares().size(), 2);
    EXPECT_EQ(ShareKit::shares().last().platform, ShareKit::Platform::QQ);
    ASSERT_NE(waitForAlert(), nullptr);
    waitForAlert()->tapAction(0);

    tapChannel(3);
    auto* code = top<QRCodeViewController>();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->urlStr(), kInviteLink);
    EXPECT_EQ(code->teamID(), "301");
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    navigation->popViewController(false);
    ui::processEvents();

    tapChannel(0);
    auto* mobile = top<MobileViewController>();
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(mobile->targetURL(), kInviteLink);
    // The mobile screen gets the content with its placeholders untouched, along with the kept link
    // and the invite code set on this screen.
    EXPECT_EQ(mobile->msgContent(), "$SN$说: 点击 $linkUrl$ 加入");
    EXPECT_EQ(mobile->inviteCode(), "INV301");
    EXPECT_EQ(mobile->teamID(), "301");
    EXPECT_EQ(requests(), 2);
}

TEST_F(MethodViewControllerTest, TheShareKitsOutcomesGiveTheirAlerts) {
    struct Case {
        int row;
        int code;
        QString message;  // empty: no alert
    };
    // Each code is paired with the alert it should give. 2008's message depends on the row, 2009's
    // does not, and 4 gives none.
    const Case cases[] = {{1, 2008, "您未安装微信"},
                          {2, 2008, "您未安装QQ"},
                          {1, 2009, "网络异常,请检查网络"},
                          {2, 2009, "网络异常,请检查网络"},
                          {1, 4, ""},
                          {2, 0, "分享成功"}};
    openScreen();
    for (const Case& c : cases) {
        ShareKit::setShareErrorCodeForTesting(c.code);
        // Counting before the tap shows that a share is made even when its outcome is a failure or
        // gives no alert.
        const qsizetype before = ShareKit::shares().size();
        tapChannel(c.row);
        ASSERT_EQ(ShareKit::shares().size(), before + 1);
        if (c.message.isEmpty()) {
            // The share's completion has run with the answers' events: no alert.
            ui::processEvents();
            EXPECT_EQ(window->findChild<AlertController*>(), nullptr) << c.code;
            continue;
        }
        AlertController* alert = waitForAlert();
        ASSERT_NE(alert, nullptr) << c.code;
        EXPECT_EQ(alert->message(), c.message);
        alert->tapAction(0);
        ui::waitUntil([&] { return window->findChild<AlertController*>() == nullptr; });
    }
}

TEST_F(MethodViewControllerTest, AChannelWithoutItsRecordSharesNothing) {
    // Row 1 wants 100901, whose record here has an empty link, so the share fails with a toast. No
    // 100906 record exists for the QR row.
    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 0, "",
                           QJsonArray{record("100903"), record("100901", "")});
    openScreen("");
    tapChannel(1);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("分享失败"); }));
    EXPECT_TRUE(ShareKit::shares().isEmpty());
    // An empty team id goes as an empty text.
    const QString data = backend->lastApiBody("Frame/getShortParam").value("data").toString();
    EXPECT_EQ(QJsonDocument::fromJson(data.toUtf8()).object().value("compId"), "");

    // The QR channel has no record: it is asked for again, and nothing is pushed.
    tapChannel(3);
    EXPECT_EQ(backend->apiCount("MobileBusi/GetShareInfoResponse"), 2);
    // Without a record no short parameter is requested, so the count stays at the first tap's one.
    EXPECT_EQ(backend->apiCount("Frame/getShortParam"), 1);
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(MethodViewControllerTest, RefusalsAndLostAnswersEndTheTapAndAreAskedAgain) {
    // A refusal ends the tap before any short parameter is requested, and nothing is kept for the
    // next tap.
    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 3, "暂无分享信息");
    openScreen();
    tapChannel(1);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("暂无分享信息"); }));
    EXPECT_EQ(backend->apiCount("Frame/getShortParam"), 0);

    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 0, "", QJsonArray{record("100901")});
    // The records are kept from here on, but the short-parameter reply is not JSON, so a failure
    // toast shows and nothing is shared.
    backend->reply("Frame/getShortParam", Response::bytes("<html>", "text/html"));
    tapChannel(1);
    EXPECT_TRUE(ui::waitUntil([] { return ui::toasts().contains("连接错误，请检查网络后重试"); }));
    EXPECT_TRUE(ShareKit::shares().isEmpty());

    // An empty short parameter still makes a link, and is asked for again next time.
    backend->replyEnvelope("Frame/getShortParam", 0, "", "");
    tapChannel(1);
    ASSERT_EQ(ShareKit::shares().size(), 1);
    EXPECT_EQ(ShareKit::shares().last().url.toString(), "http://127.0.0.1/invite/team?p=");
    ASSERT_NE(waitForAlert(), nullptr);
    waitForAlert()->tapAction(0);
    tapChannel(1);
    // The empty parameter was not kept, so the fourth tap asks for it a third time. Share-info,
    // kept since the second tap, is not asked again.
    EXPECT_EQ(backend->apiCount("Frame/getShortParam"), 3);
    EXPECT_EQ(backend->apiCount("MobileBusi/GetShareInfoResponse"), 2);
}
