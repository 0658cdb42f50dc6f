// The chat room's connection and agent state: the session begun, the state in the title
// (kept across a dropped connection, the human agent's as the service tells it again), the
// request for a human agent, the guest book when none is online, and signing out.
#include <QLabel>

#include "chat/KFChatRoomGuestBookViewController.h"
#include "chat/KFChatRoomSupport.h"
#include "chat/KFChatRoomViewController.h"
#include "chat/KFChatTileView.h"
#include "kits/ChatKit.h"
#include "platform/AlertController.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "services/HUDTool.h"

namespace {
using chatroom::kToastSeconds;
// What the room tells when a request found no connection to the service.
const QString kUnreachable = QStringLiteral("连接客服失败，请重试");
}  // namespace

// The conversation begins on the room's first appearance, on whichever path it was opened.
void KFChatRoomViewController::beginSession() {
    if (sessionAsked_) return;
    sessionAsked_ = true;
    ChatKit::sharedInstance()->beginSession(peerId_,
                                            boundToGuiThread(this,
                                                             [this](bool survey) {
                                                                 sessionBegun_ = true;
                                                                 offersSurvey_ = survey;
                                                                 showSurveyItem();
                                                             }),
                                            {});
    isPush_ = true;
}

void KFChatRoomViewController::showState(const QString& text) {
    agentState_ = text;
    agentServes_ = false;
    titleView_->stateInfoLabel()->setText(text);
}

void KFChatRoomViewController::robotAction() {
    if (!titleView_) return;
    showState(QStringLiteral("机器人客服"));
    manualButotn_->show();
}

void KFChatRoomViewController::customOnline() {
    if (!titleView_) return;
    showState(QStringLiteral("客服在线"));
    agentServes_ = true;
    manualButotn_->hide();
}

void KFChatRoomViewController::customClaim() {
    customOnline();
}

void KFChatRoomViewController::customOffline() {
    if (!titleView_) return;
    showState(QStringLiteral("客服离线"));
    manualButotn_->show();
    showGuestBookViewController();
}

void KFChatRoomViewController::customFinish() {
    if (!titleView_) return;
    showState(QStringLiteral("客服结束会话"));
}

void KFChatRoomViewController::connectionLost() {
    if (titleView_) titleView_->stateInfoLabel()->setText(chatroom::waitingText());
}

// The agent state from before the drop shows again, but for the human agent's: the agent
// may have ended that conversation meanwhile, or the service lost it (it was restarted). The
// service tells a sign-in whether the agent still serves ("CustomOnline") or the end it
// missed; until it does the robot serves, and only the user's "转人工" asks for an agent.
// What could not be asked of the service without a connection (the conversation, the
// survey's options) is asked now.
void KFChatRoomViewController::connectionBack() {
    if (!titleView_) return;
    if (sessionAsked_ && !sessionBegun_) {
        sessionAsked_ = false;
        beginSession();
    }
    if (agentServes_)
        robotAction();
    else
        titleView_->stateInfoLabel()->setText(agentState_.isEmpty() ? chatroom::waitingText()
                                                                    : agentState_);
    if (!investigateArray_ || investigateArray_->isEmpty()) getInvestigateData();
}

// Only the service's refusal means that no agent is online; a request that found no
// connection says so.
void KFChatRoomViewController::customClick() {
    ChatKit::sharedInstance()->transferToHuman(
        {}, boundToGuiThread(this, [this](const QString& reason) {
            if (ChatKit::isUnreachable(reason))
                HUDTool::showErrorOnTheWindow(kUnreachable, kToastSeconds);
            else
                showGuestBookViewController();
        }));
}

void KFChatRoomViewController::showGuestBookViewController() {
    // A room that has left the screen presents nothing.
    if (!isOnScreen()) return;
    auto* alert =
        new AlertController(QStringLiteral("提示"), QStringLiteral("客服不在线，请输入留言信息"));
    alert->addAction(QStringLiteral("留言"), AlertController::ActionStyle::Default,
                     boundTo(this, [this](int, const QString&) {
                         auto* book = new KFChatRoomGuestBookViewController();
                         book->setPeerId(peerId_);
                         if (NavigationController* nav = navigationController())
                             nav->pushViewController(book, true);
                     }));
    alert->addAction(QStringLiteral("退出"), AlertController::ActionStyle::Cancel,
                     boundTo(this, [this](int, const QString&) { logoutAction(); }));
    alert->show();
}

void KFChatRoomViewController::logoutAction() {
    ChatKit::sharedInstance()->logout();
    isPush_ = false;
    if (NavigationController* nav = navigationController()) nav->popViewController(true);
}
