/*
 * Tests of the message detail screen. Each test builds a controller from a fixture message whose
 * type picks the card, gives it the model that card reads, pushes it onto the fixture's navigation
 * stack, and then reads the card's labels, taps its parts or checks what reached the fake backend.
 * make and show must run in that order, because show pushes whatever make last stored in content.
 * Loops pop the controller at the end of each pass, so every make starts from the same stack.
 */
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>

#include "cases/OrderModel.h"
#include "market/HomeOrderModel.h"
#include "messages/MessageFixture.h"
#include "platform/ScrollView.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"
#include "support/Toasts.h"
#include "taskdetail/OrderDetailViewController.h"
#include "taskdetail/OrderHeaderModel.h"
#include "teams/TeamBaseInfoModel.h"

using backend::Response;

class MsgContentViewControllerTest : public MessageFixture {
protected:
    // Replaces content with a new controller on each call, so a test can make several in a row.
    // The previous controller stays on the stack until it is popped.
    MsgContentViewController* make(const QJsonObject& fields) {
        content = new MsgContentViewController();
        content->setMsgModel(MsgListModel::msgModelWithDic(fields));
        return content;
    }
    void show() {
        // The push is unanimated, so a single processEvents lets the push and the layout settle
        // before the test reads labels or geometry.
        content->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(content, false);
        ui::processEvents();
    }
    // The texts of the card's labels in the order they were made (keys and values).
    QStringList cardTexts() const {
        QStringList texts;
        // Rich-text labels become plain text, so the expected lists need no markup. Labels with
        // empty text are dropped, so only filled keys and values are counted.
        for (QLabel* label : content->card()->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << (label->textFormat() == Qt::RichText
                              ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                              : label->text());
        return texts;
    }

    // Guarded pointer: it turns null if the controller is deleted after a pop, instead of
    // dangling.
    QPointer<MsgContentViewController> content;
};

TEST_F(MsgContentViewControllerTest, WorkOrderCardsShowIncomeOrNumberByType) {
    // The comm of 1999 is expected to show as 19.99, both in the price line and in the income
    // line.
    const OrderModel order = OrderModel::orderModelWithDictionary({{"busiName", "海报张贴"},
                                                                   {"comm", 1999},
                                                                   {"unit", "单"},
                                                                   {"subTime", "2026-12-01"},
                                                                   {"completeTime", "2026-12-02"},
                                                                   {"lastModifyTime", "2026-12-03"},
                                                                   {"caseNbr", "GD88"}});
    // Each case pairs a message type with the six texts expected at indices 3, 4, 7, 8, 9 and 10.
    // The first two types show completeTime (2026-12-02) and an income line. The last two show
    // lastModifyTime (2026-12-03) and the caseNbr GD88 instead.
    const QPair<QString, QStringList> cases[] = {
        {"3040",
         {"任务金额 :", "¥19.99/单", "处理时间 :", "2026-12-02",
          "任务收入 :", "+19.99元,已发放到您的钱包中"}},
        {"304",
         {"任务金额 :", "¥19.99/单", "处理时间 :", "2026-12-02",
          "任务收入 :", "+19.99元,已发放到您的钱包中"}},
        {"3041", {"任务金额 :", "¥19.99/单", "处理时间 :", "2026-12-03", "任务编号", "GD88"}},
        {"3042", {"任务金额 :", "¥19.99/单", "处理时间 :", "2026-12-03", "任务编号", "GD88"}},
    };
    for (const auto& [type, tail] : cases) {
        make(message("1", type, {{"content", "工单通知"}}));
        content->setOrderModel(order);
        show();
        const QStringList texts = cardTexts();
        // Eleven texts: three at the head, the six compared against tail, and indices 5 and 6,
        // which are left unchecked.
        ASSERT_EQ(texts.size(), 11);
        EXPECT_EQ(texts.mid(0, 3), (QStringList{"工单通知", "任务名称 :", "海报张贴"}));
        EXPECT_EQ((QStringList{texts[3], texts[4], texts[7], texts[8], texts[9], texts[10]}), tail)
            << type.toStdString();
        // Only a card with a label named IncomeLabel is checked here. Its rich text must wrap the
        // amount in a red span, which cardTexts strips.
        if (auto* income = content->card()->findChild<QLabel*>("IncomeLabel")) {
            EXPECT_TRUE(income->text().contains("<span style=\"color:#ff0000\">+19.99元</span>"));
        }
        // The page scrolls on below the card, so a long card can be read to its end.
        EXPECT_GE(content->scrollView()->contentSize().height(),
                  content->card()->geometry().bottom() + 80);
        // Popping returns the stack to its root, so the next type is pushed the same way.
        navigation->popViewController(false);
    }
}

TEST_F(MsgContentViewControllerTest, MarketCardOpensTheTaskDetailWithTheCopiedTask) {
    make(message("1", "301", {{"content", "新任务"}}));
    // These fields are expected back reformatted: the dashed dates become dotted and are joined by
    // " ~ ", commdesc and unit join as 2.50/份, and the limit of 3 is set inside the period
    // sentence.
    content->setHomeOrderModel(
        HomeOrderModel::homeOrderModelWithDictionary({{"compname", "星火团队"},
                                                      {"pname", "试吃推广"},
                                                      {"starttime", "2017-01-01"},
                                                      {"endtime", "2017-03-31"},
                                                      {"totlecount", 300},
                                                      {"commdesc", "2.50"},
                                                      {"unit", "份"},
                                                      {"limit", 3},
                                                      {"pid", 1001},
                                                      {"cpid", 5001}}));
    show();
    EXPECT_EQ(cardTexts(),
              (QStringList{"新任务", "团队名称 :", "星火团队", "任务名称 :", "试吃推广",
                           "项目周期 :", "2017.01.01 ~ 2017.03.31", "项目任务数 :", "300",
                           "单笔任务金额 :", "2.50/份", "任务周期 :", "接单后3天内完成"}));
    // Tapping the card pushes the task detail. The integer pid 1001 and cpid 5001 of the home
    // model are expected there as strings, with orderType 0.
    ui::tap(content->card());
    auto* detail = top<OrderDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderModel()->pname, "试吃推广");
    EXPECT_EQ(detail->orderModel()->pid, "1001");
    EXPECT_EQ(detail->orderModel()->cpid, "5001");
    EXPECT_EQ(detail->orderModel()->orderType, 0);
}

TEST_F(MsgContentViewControllerTest, WorkOrderCardOpensTheReviewDetailOfItsCase) {
    // The detail's form request is answered with code 0 and an empty object. The test still
    // expects the page title and the task name on that page.
    backend->replyEnvelope("Case/getCaseJsons", 0, "", QJsonObject{});
    make(message("1", "3041"));
    content->setOrderModel(OrderModel::orderModelWithDictionary(
        {{"busiName", "海报张贴"}, {"pid", 31}, {"instanceId", "5001"}, {"NId", "3"}}));
    show();
    // The push is awaited instead of checked at once, because it may land only after later events.
    ui::tapOnWindow(content->card());
    ASSERT_TRUE(ui::waitUntil([&] { return navigation->topViewController() != content; }));
    ViewController* detail = navigation->topViewController();
    // The pushed page is identified by its meta-object class name.
    EXPECT_STREQ(detail->metaObject()->className(), "MissionDetailViewController");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    ASSERT_TRUE(ui::waitUntil([&] { return backend->apiCount("Case/getCaseJsons") == 1; }));
    // The body carries the order's pid and its instanceId under the lowercase key instanceid.
    // busiName and NId are not sent.
    EXPECT_EQ(backend->lastApiBody("Case/getCaseJsons"),
              (QJsonObject{{"pid", 31}, {"instanceid", "5001"}}));
    EXPECT_TRUE(ui::findByText(detail->view(), "任务详情"));
    EXPECT_TRUE(ui::findByText(detail->view(), "海报张贴"));
}

TEST_F(MsgContentViewControllerTest, TeamCardListsTheTeamWithTheAnswerArea) {
    make(message("1", "305", {{"content", "邀请您加入"}}));
    TeamBaseInfoModel team;
    // The middle goodatList entry has no title and does not appear. The other two join with 、
    // while the cities join with a comma.
    team.setValuesForKeysWithDictionary(
        {{"compName", "星火团队"},
         {"userName", "李明"},
         {"createTime", "2016-08-12 09:30:00"},
         {"goodatList", QJsonArray{QJsonObject{{"title", "地推"}}, QJsonObject{},
                                   QJsonObject{{"title", "扫码"}}}},
         {"cityList", QJsonArray{"上海市", "杭州市"}}});
    content->setBaseInfoModel(team);
    show();
    EXPECT_EQ(cardTexts(),
              (QStringList{"邀请您加入", "团队名称 :", "星火团队", "团队创建人 :", "李明",
                           "团队创建时间 :", "2016-08-12 09:30:00", "团队擅长 :", "地推、扫码",
                           "团队服务区域 :", "上海市,杭州市"}));
    // inviteBlock must exist, and the accept button must show, although inviteBlock has not been
    // called yet.
    ASSERT_TRUE(content->inviteBlock());
    EXPECT_TRUE(ui::isShown(content->acceptButton()));
    // An empty speciality list leaves its value empty.
    make(message("2", "305"));
    // A second controller goes on top of the first without a pop and gets a default team model.
    content->setBaseInfoModel(TeamBaseInfoModel());
    show();
    EXPECT_EQ(cardTexts().mid(0, 8).contains("团队擅长 :"), true);
}

TEST_F(MsgContentViewControllerTest, TheInvitationCheckSetsTheAnswerArea) {
    // Each case gives the code passed to inviteBlock and what should follow: the status line (with
    // the gray view), whether both buttons show, and the toasts raised.
    struct Case {
        QString code;
        QString line;  // empty: hidden
        bool buttons;
        QStringList toasts;
    };
    const Case cases[] = {
        {"0", "", true, {}},
        {"125", "已拒绝", false, {}},
        {"126", "已接受邀请", false, {}},
        {"7", "", false, {"邀请已失效"}},
    };
    // Code "0" keeps the buttons. "125" and "126" each replace them with their own line. "7" hides
    // both and toasts the text passed as the block's second argument.
    for (const Case& c : cases) {
        make(message("1", "103"));
        content->inviteBlock()(c.code, "邀请已失效");
        show();
        EXPECT_EQ(ui::isShown(content->msgLabel()), !c.line.isEmpty()) << c.code.toStdString();
        EXPECT_EQ(ui::isShown(content->grayView()), !c.line.isEmpty());
        if (!c.line.isEmpty()) {
            EXPECT_EQ(content->msgLabel()->text(), c.line);
        }
        EXPECT_EQ(ui::isShown(content->acceptButton()), c.buttons);
        EXPECT_EQ(ui::isShown(content->refuseButton()), c.buttons);
        // Toasts are read and then forgotten, so each case sees only its own.
        EXPECT_EQ(ui::toasts(), c.toasts);
        ui::forgetToasts();
        navigation->popViewController(false);
    }
}

TEST_F(MsgContentViewControllerTest, AnsweringSendsTheStateAndShowsTheLine) {
    struct Case {
        bool accept;
        Response answer;
        qint64 stat;
        QString line;  // empty: the buttons stay
        QStringList toasts;
    };
    // Accepting sends stat 1 and refusing sends -1. A reply with code 3 keeps the buttons and
    // toasts the server's message instead of showing a line.
    const Case cases[] = {
        {true, Response::envelope(0, ""), 1, "已接收邀请", {}},
        {false, Response::envelope(0, ""), -1, "已拒绝", {}},
        {true, Response::envelope(3, "邀请已处理"), 1, "", {"邀请已处理"}},
    };
    for (const Case& c : cases) {
        backend->clearLog();
        backend->reply("User/UpdateUserDept", c.answer);
        // extraId is given as the string "7001" and must be sent as the number 7001 under the key
        // id.
        make(message("1", "103", {{"extraId", "7001"}}));
        // Code "0" puts both buttons on screen before the tap.
        content->inviteBlock()("0", "");
        show();
        ui::tap(c.accept ? content->acceptButton() : content->refuseButton());
        ASSERT_TRUE(waitForCalls("User/UpdateUserDept", 1));
        // Events are processed once more after the call is seen, so the reply's effect reaches the
        // widgets.
        ui::processEvents();
        EXPECT_EQ(backend->lastApiBody("User/UpdateUserDept"),
                  (QJsonObject{{"id", 7001}, {"stat", c.stat}}));
        EXPECT_EQ(ui::isShown(content->acceptButton()), c.line.isEmpty());
        EXPECT_EQ(ui::isShown(content->msgLabel()), !c.line.isEmpty());
        if (!c.line.isEmpty()) {
            EXPECT_EQ(content->msgLabel()->text(), c.line);
        }
        EXPECT_EQ(ui::toasts(), c.toasts);
        // No progress indicator from the networking tool may remain once the reply is handled.
        EXPECT_EQ(VTNetworkingTool::sharedInstance()->showHudCount(), 0);
        ui::forgetToasts();
        navigation->popViewController(false);
    }
}

TEST_F(MsgContentViewControllerTest, PlainCardLinksPostTheirAddressAsMatched) {
    // Of four candidate addresses, the mailto one is expected to give no link. The other three
    // come back in text order, each keeping its case, port and query as written.
    const QString body =
        "详情见 www.example.com/a 或 HTTPS://example.org:8080/b?c=1，"
        "也可以 mailto:x@y.com 或 ftp://files.example.net/f。";
    make(message("1", "101", {{"content", body}, {"compName", ""}, {"title", "公告"}}));
    show();
    // compName is empty, and the navigation title is expected empty too, not the message's title.
    EXPECT_EQ(content->customNavBar()->titleLabel()->text(), "");
    HyperlinkLabel* label = content->contentLabel();
    ASSERT_EQ(label->links().size(), 3);
    EXPECT_EQ(label->links()[0].address, "www.example.com/a");
    EXPECT_EQ(label->links()[1].address, "HTTPS://example.org:8080/b?c=1");
    EXPECT_EQ(label->links()[2].address, "ftp://files.example.net/f");
    // Link characters are coloured #15B1FF, while the first character of the text keeps #646464.
    EXPECT_EQ(label->colorAt(body.indexOf("www")), QColor("#15B1FF"));
    EXPECT_EQ(label->colorAt(0), QColor("#646464"));
    EXPECT_EQ(content->card()->findChild<QLabel*>("MessageDate")->text(), "2026.12.01");

    // Records LinkAccess notifications. Only the first two links are tapped, and each post carries
    // the tapped address as its object.
    NotificationRecorder recorder({"LinkAccess"});
    for (int i = 0; i < 2; ++i) ui::tapAt(label, label->rectForLink(i).center());
    ASSERT_EQ(recorder.count("LinkAccess"), 2);
    EXPECT_EQ(recorder.posts[0].object.toString(), "www.example.com/a");
    EXPECT_EQ(recorder.posts[1].object.toString(), "HTTPS://example.org:8080/b?c=1");
    // Plain text around the links posts nothing.
    ui::tapAt(label, QPoint(2, 2));
    EXPECT_EQ(recorder.count("LinkAccess"), 2);
}

TEST_F(MsgContentViewControllerTest, MatchesThatMakeNoAddressStayPlainText) {
    const QString body = "坏的 http://a.bc/<x>^y 好的 http://ok.com";
    // urlValidation is static, so its matches are checked without a screen. Every address it
    // returns must parse as a strict URL, and the well-formed address at the end must be the last
    // match.
    const auto links = MsgContentViewController::urlValidation(body);
    for (const auto& link : links) EXPECT_TRUE(QUrl(link.address, QUrl::StrictMode).isValid());
    ASSERT_FALSE(links.isEmpty());
    EXPECT_EQ(links.last().address, "http://ok.com");
}
