/*
 * Saves the message list, both full and empty, and each kind of card the message content screen
 * draws. Screens go through StackGalleryTest::show and are then popped off again. message() builds
 * list models that share one team name, creation time and extra id, and vary only in type, title
 * and content. Cards that show more than the message itself get their order, task or team model
 * set before they are pushed.
 */
#include <QJsonArray>

#include "StackGalleryTest.h"
#include "cases/OrderModel.h"
#include "market/HomeOrderModel.h"
#include "messages/MessageListViewController.h"
#include "messages/MsgContentViewController.h"
#include "teams/TeamBaseInfoModel.h"

class MessagesGalleryTest : public StackGalleryTest {
protected:
    // Each screen is saved alone on the stack.
    void show(ViewController* screen, const QString& name) {
        // Popping to the root afterwards keeps the next screen from being captured on top of this
        // one.
        StackGalleryTest::show(screen, name);
        nav->popToRootViewController(false);
    }
    static MsgListModel message(const QString& type, const QString& title, const QString& content,
                                const QString& compName = "星火团队") {
        return MsgListModel::msgModelWithDic({{"type", type},
                                              {"title", title},
                                              {"content", content},
                                              {"compName", compName},
                                              {"create", "2026/12/01 10:20:30"},
                                              {"extraId", "7001"}});
    }
};

TEST_F(MessagesGalleryTest, MessageListAndEachCard) {
    const char* types[] = {"3041", "3040", "301", "305", "103", "101"};
    const char* titles[] = {"工单审核未通过", "佣金已发放", "新任务推荐",
                            "团队邀请",       "入队邀请",   "系统公告"};
    QJsonArray messages;
    // Six messages, one per type; the creation day counts down from 6 at i 0 to 1 at i 5, so the
    // first entry is the newest.
    for (int i = 0; i < 6; ++i)
        messages.append(QJsonObject{{"newsId", QString::number(i)},
                                    {"type", types[i]},
                                    {"title", titles[i]},
                                    {"create", QString("2026/12/0%1 10:20:30").arg(6 - i)},
                                    {"readflag", i % 2 ? "1" : "0"},
                                    {"compName", i == 3 ? "星火团队" : ""},
                                    {"userName", "Tavik小助手"}});
    backend->replyEnvelope("News/list", 0, "", QJsonObject{{"result", messages}, {"nextTs", 1}});
    show(new MessageListViewController(), "messages_list");
    // Set before the second list screen is pushed, so that screen receives an empty result.
    backend->replyEnvelope("News/list", 0, "",
                           QJsonObject{{"result", QJsonArray()}, {"nextTs", 0}});
    show(new MessageListViewController(), "messages_list_empty");

    auto* plain = new MsgContentViewController();
    // A plain announcement whose content contains web addresses, to show how the card lays out
    // link text.
    plain->setMsgModel(message("101", "系统公告",
                               "Tavik 新版本已发布，更新内容请访问 https://example.com/news 查看，"
                               "或登录 www.example.com 了解更多活动详情。"));
    show(plain, "messages_card_plain");

    auto* invite = new MsgContentViewController();
    invite->setMsgModel(message("103", "入队邀请", "蓝海推广邀请您加入团队，一起完成更多任务。"));
    // The screen's invite callback is invoked with "0" and an empty string before the push, so the
    // card is captured after that callback has run.
    invite->inviteBlock()("0", "");
    show(invite, "messages_card_invitation");

    // One order feeds both work-order cards, which differ only in message type, 3040 or 3041.
    const OrderModel order =
        OrderModel::orderModelWithDictionary({{"busiName", "门店海报张贴"},
                                              {"comm", 1999},
                                              {"unit", "单"},
                                              {"subTime", "2026-12-01 10:20:30"},
                                              {"completeTime", "2026-12-02 09:00:00"},
                                              {"lastModifyTime", "2026-12-02 09:00:00"},
                                              {"caseNbr", "GD20261201"}});
    for (const char* type : {"3040", "3041"}) {
        auto* card = new MsgContentViewController();
        card->setMsgModel(message(type, "工单通知", "您的工单状态有更新，请查看详情。"));
        card->setOrderModel(order);
        // File names carry the type; for example, messages_card_work_order_3041.
        show(card, QString("messages_card_work_order_%1").arg(type));
    }

    auto* task = new MsgContentViewController();
    task->setMsgModel(message("301", "新任务推荐", "有一个适合您的新任务，快来看看吧。"));
    // The task card also needs a market task model, built here from its dictionary.
    task->setHomeOrderModel(
        HomeOrderModel::homeOrderModelWithDictionary({{"compname", "星火团队"},
                                                      {"pname", "新品试吃推广"},
                                                      {"starttime", "2017-01-01"},
                                                      {"endtime", "2017-03-31"},
                                                      {"totlecount", 300},
                                                      {"commdesc", "2.50"},
                                                      {"unit", "份"},
                                                      {"limit", 3}}));
    show(task, "messages_card_market_task");

    auto* team = new MsgContentViewController();
    team->setMsgModel(message("305", "团队邀请", "星火团队邀请您加入团队。"));
    TeamBaseInfoModel info;
    // Specialties are given as objects with a title, while cities are plain strings.
    info.setValuesForKeysWithDictionary(
        {{"compName", "星火团队"},
         {"userName", "李明"},
         {"createTime", "2016-08-12 09:30:00"},
         {"goodatList", QJsonArray{QJsonObject{{"title", "地推"}}, QJsonObject{{"title", "扫码"}}}},
         {"cityList", QJsonArray{"上海市", "杭州市"}}});
    team->setBaseInfoModel(info);
    // The invite callback is called with "126" before the push, as for the invitation card above.
    team->inviteBlock()("126", "");
    show(team, "messages_card_team");
}
