/*
 * Drives the order detail screen's share sheet and its link offers against a scripted back end.
 * entries() supplies two share entries whose texts carry $…$ placeholders. share() taps the
 * detail's share button and drains events, and sheet() finds the OrderShareView while it is up, so
 * each step pairs share() with a wait on sheet(). ShareKit records each share, which lets the
 * tests count shares and read their fields. The last test posts "LinkAccess" notifications and
 * checks which detail screen answers with an alert and what that alert opens.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include "kits/ShareKit.h"
#include "platform/AlertController.h"
#include "platform/NotificationCenter.h"
#include "shell/URLViewController.h"
#include "support/Toasts.h"
#include "taskdetail/DetailFixture.h"
#include "taskdetail/OrderShareView.h"

using backend::Response;

class ShareAndLinksTest : public DetailFixture {
protected:
    // The first entry has a string type and a link that repeats $pId$; the second has a numeric
    // type. The first test shows channel button 1 taking the string entry, button 0 taking the
    // numeric one, and button 2 matching neither.
    QJsonArray entries() {
        return QJsonArray{QJsonObject{{"type", "100901"},
                                      {"linkUrl", "http://s/t?c=$cpId$&p=$pId$&again=$pId$"},
                                      {"title", "$USER$和$COMP$"},
                                      {"content", "来$SN$"},
                                      {"iconUrl", "http://s/i.png"}},
                          QJsonObject{{"type", 100902}, {"linkUrl", "http://s/moments/$pId$"}}};
    }
    // Draining events after the tap lets the screen's reaction start before the caller begins its
    // wait.
    void share(OrderDetailViewController* detail) {
        ui::tap(detail->shareBtn());
        ui::processEvents();
    }
    // Null while no share sheet is a child of the window, so waits on it see the sheet both open
    // and close.
    OrderShareView* sheet() { return window->findChild<OrderShareView*>(); }
};

TEST_F(ShareAndLinksTest, TheShareTextsAreFetchedOnceAndEachChannelSharesItsEntry) {
    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 0, "", entries());
    OrderDetailViewController* detail = open(marketTask());
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    // The share-info request carries only kind 2 in its body.
    EXPECT_EQ(backend->lastApiBody("MobileBusi/GetShareInfoResponse"), QJsonObject({{"kind", 2}}));

    ui::tap(sheet()->channelButtons()[1]);  // 微信好友
    // Picking a channel both closes the sheet and records the share, so the wait checks the two
    // together and does not depend on which comes first.
    ASSERT_TRUE(
        ui::waitUntil([&] { return sheet() == nullptr && ShareKit::shares().size() == 1; }));
    const ShareKit::Share sent = ShareKit::shares().first();
    EXPECT_EQ(sent.platform, ShareKit::Platform::WeChatSession);
    // Every placeholder occurrence is filled: $cpId$ becomes 5001, and both occurrences of $pId$
    // become 1001.
    EXPECT_EQ(sent.url, QUrl("http://s/t?c=5001&p=1001&again=1001"));
    // $USER$, $COMP$ and $SN$ all resolve to the same demo string here, so these checks show that
    // substitution happened, not which value each placeholder takes.
    EXPECT_EQ(sent.title, "OsteraTavik和OsteraTavik");
    EXPECT_EQ(sent.text, "来OsteraTavik");
    EXPECT_EQ(sent.thumbnail, "http://s/i.png");
    ASSERT_TRUE(ui::waitUntil([&] { return shows("分享成功"); }));
    ASSERT_TRUE(tapText("确定"));

    // Later shares of the screen ask nothing; a number type matches too.
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    // Still one request: the entries from the first fetch are reused for this screen's later
    // shares.
    EXPECT_EQ(backend->apiCount("MobileBusi/GetShareInfoResponse"), 1);
    ui::tap(sheet()->channelButtons()[0]);
    ASSERT_TRUE(ui::waitUntil([&] { return ShareKit::shares().size() == 2; }));
    EXPECT_EQ(ShareKit::shares().last().platform, ShareKit::Platform::WeChatTimeline);
    ASSERT_TRUE(ui::waitUntil([&] { return shows("分享成功"); }));
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(ui::waitUntil([&] { return !shows("分享成功"); }));

    // QQ has no entry: nothing is shared.
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    ui::tap(sheet()->channelButtons()[2]);
    // No entry matches button 2, so the kit is never called; only a failure toast appears, and the
    // share count stays at two.
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("分享失败"); }));
    EXPECT_EQ(ShareKit::shares().size(), 2);

    // Copy link puts the first entry's link on the pasteboard.
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    ui::tap(sheet()->channelButtons()[3]);
    ASSERT_TRUE(ui::waitUntil([] { return ui::toasts().contains("复制成功"); }));
    // Copy uses the first entry's link after substitution, the same URL the first share sent.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://s/t?c=5001&p=1001&again=1001");

    // "取消" hides the sheet without sharing; a failed share shows nothing.
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    ASSERT_TRUE(tapText("取消"));
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() == nullptr; }));
    // From here the kit reports shares as failed with this error; the share is still recorded, as
    // the count of three shows.
    ShareKit::setShareErrorForTesting("cancelled");
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    ui::tap(sheet()->channelButtons()[1]);
    ASSERT_TRUE(ui::waitUntil([&] { return ShareKit::shares().size() == 3; }));
    // The kit reports the share's end through the event queue: what is queued after it runs
    // after that report.
    bool reported = false;
    QTimer::singleShot(0, [&reported] { reported = true; });
    ASSERT_TRUE(ui::waitUntil([&] { return reported; }));
    // Checked only after the timer fires, so a success dialog would already be up if the failed
    // share had raised one.
    EXPECT_FALSE(shows("分享成功"));
}

TEST_F(ShareAndLinksTest, ShareTextsThatCannotBeHadShowWhy) {
    OrderDetailViewController* detail = open(marketTask());
    struct Case {
        Response answer;
        const char* toast;
    };
    Response dropped;
    dropped.dropConnection = true;
    // Three failed fetches: a success envelope with a null payload, a nonzero code whose message
    // becomes the toast word for word, and a dropped connection that gives the generic network
    // text.
    const Case cases[] = {{Response::envelope(0, "", QJsonValue::Null), "没有分享数据"},
                          {Response::envelope(5, "暂不能分享"), "暂不能分享"},
                          {dropped, "连接服务器失败，请检查网络后重试"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        // Clearing toasts each round stops a toast left over from an earlier case from satisfying
        // this round's wait.
        ui::forgetToasts();
        backend->reply("MobileBusi/GetShareInfoResponse", c.answer);
        share(detail);
        ASSERT_TRUE(ui::waitUntil([&] { return ui::toasts().contains(c.toast); }));
        EXPECT_EQ(sheet(), nullptr);
        // A failed fetch caches nothing, so the next round sends a new request and gets the next
        // scripted answer.
        EXPECT_FALSE(detail->shareInfos());
    }
    // An empty list shows the sheet; copy then does nothing.
    backend->replyEnvelope("MobileBusi/GetShareInfoResponse", 0, "", QJsonArray());
    share(detail);
    ASSERT_TRUE(ui::waitUntil([&] { return sheet() != nullptr; }));
    // A known clipboard value shows that copying with no entries leaves the clipboard alone rather
    // than writing an empty link.
    QGuiApplication::clipboard()->setText("before");
    ui::tap(sheet()->channelButtons()[3]);
    ui::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(ShareAndLinksTest, ALinkIsOfferedOnceByTheNewestDetailScreenAndOnlyWebLinksOpen) {
    open(marketTask());
    OrderDetailViewController* newest = open(marketTask());
    NotificationCenter::defaultCenter().post("LinkAccess", QString("www.example.com/a"));
    ui::processEvents();
    QList<AlertController*> alerts = window->findChildren<AlertController*>();
    // Two detail screens are open, but only one alert appears.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->message(), "http://www.example.com/a");
    alerts.first()->tapAction(1);  // "是"
    ASSERT_TRUE(ui::waitUntil(
        [&] { return qobject_cast<URLViewController*>(navigation->topViewController()); }));
    EXPECT_EQ(qobject_cast<URLViewController*>(navigation->topViewController())->targetURL(),
              QUrl("http://www.example.com/a"));
    navigation->popViewController(false);
    ui::processEvents();
    // Popping the web view returns to the newest detail screen.
    ASSERT_EQ(navigation->topViewController(), newest);

    for (const char* link : {"ftp://files.example.com/a", "javascript:alert(1)"}) {
        NotificationCenter::defaultCenter().post("LinkAccess", QString(link));
        ui::processEvents();
        // Links with a scheme other than a web one get no alert at all.
        EXPECT_TRUE(window->findChildren<AlertController*>().isEmpty()) << link;
    }
    // "否" opens nothing; once the newest screen is closed the older one answers.
    NotificationCenter::defaultCenter().post("LinkAccess", QString("https://a.example.com"));
    ui::processEvents();
    ASSERT_EQ(window->findChildren<AlertController*>().size(), 1);
    // Action 0 is "否"; nothing is pushed.
    window->findChildren<AlertController*>().first()->tapAction(0);
    ui::processEvents();
    EXPECT_EQ(navigation->topViewController(), newest);
    ui::tap(newest->customNavBar()->findChild<QPushButton*>("backTapArea"));
    // Two controllers remain once the newest detail is closed, so the older detail is on top.
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->viewControllers().size() == 2; }));
    NotificationCenter::defaultCenter().post("LinkAccess", QString("https://a.example.com"));
    ui::processEvents();
    // The older screen now offers the alert.
    EXPECT_EQ(window->findChildren<AlertController*>().size(), 1);
}
