#pragma once
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

#include "cases/OrderModel.h"
#include "market/HomeOrderModel.h"
#include "messages/MsgListModel.h"
#include "platform/HyperlinkLabel.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"
#include "teams/TeamBaseInfoModel.h"

class QLabel;
class QPushButton;
class ScrollView;

// One message as a white card on a grey page: plain text with links (with the answer area
// of an invitation for "103"), a work order, a market task, or an inviting team with the
// answer area. The message list builds it with its setters before pushing it.
class MsgContentViewController : public RootViewController {
    Q_OBJECT
public:
    using InviteBlock = std::function<void(const QString& code, const QString& message)>;
    static constexpr int kWorkOrderCardTag = 1001;
    static constexpr int kMarketCardTag = 1002;

    explicit MsgContentViewController(QObject* parent = nullptr) : RootViewController(parent) {}

    // First call after construction: builds the bar, the page and, for the types without a
    // record card, the plain-text card.
    void setMsgModel(const MsgListModel& model);
    void setOrderModel(const OrderModel& model);
    void setHomeOrderModel(const HomeOrderModel& model);
    void setBaseInfoModel(const TeamBaseInfoModel& model);
    const MsgListModel& msgModel() const { return msgModel_; }

    // Set for invitations: takes the code and text of the invitation check.
    InviteBlock inviteBlock() const { return inviteBlock_; }
    void setInviteBlock(InviteBlock block) { inviteBlock_ = std::move(block); }

    // The web links of a message body: the ranges and addresses of the matches that make an
    // address; "www." matches keep no scheme.
    static QList<HyperlinkLabel::Link> urlValidation(const QString& text);

    ScrollView* scrollView() const { return scrollView_; }
    QWidget* card() const { return card_; }
    HyperlinkLabel* contentLabel() const { return contentLabel_; }
    QLabel* msgLabel() const { return msgLabel_; }
    QWidget* grayView() const { return grayView_; }
    QPushButton* acceptButton() const { return acceptButton_; }
    QPushButton* refuseButton() const { return refuseButton_; }

private:
    class CardBuilder;

    void InviteResult();
    void buildPlainCard();
    void buildAnswerArea(CardBuilder& builder);
    void finishCard(CardBuilder& builder, int bottomMargin);
    // Finishes a card that leads to a detail screen: the arrow at the right of its last
    // row, and a tap anywhere on it opens the detail of `tag`.
    void finishLinkCard(CardBuilder& builder, int tag);
    void buttonClick(QPushButton* button);
    void getStateContentWithModel(qint64 stat);
    void jumpToDetail(int tag);

    MsgListModel msgModel_;
    std::optional<OrderModel> orderModel_;
    std::optional<HomeOrderModel> homeOrderModel_;
    std::optional<TeamBaseInfoModel> baseInfoModel_;
    InviteBlock inviteBlock_;
    ScrollView* scrollView_ = nullptr;
    QWidget* card_ = nullptr;
    HyperlinkLabel* contentLabel_ = nullptr;
    QLabel* msgLabel_ = nullptr;
    QWidget* grayView_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
    QPushButton* refuseButton_ = nullptr;
    Sender api_;
};
