#include "chat/cells/KFChatRoomInvestigateCell.h"

#include <QCoreApplication>
#include <QPushButton>

#include "kits/ChatKit.h"
#include "platform/BoundTo.h"
#include "platform/Label.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "services/Look.h"

namespace {
constexpr int kStars = 5;
const char* kNotice =
    "[邀评]系统提示：“为了提高服务质量，请您在咨询结束后，点击五角星对客服的服务进行评价，谢谢！”";
}  // namespace

KFChatRoomInvestigateCell::KFChatRoomInvestigateCell(CellStyle style,
                                                     const QString& reuseIdentifier,
                                                     QWidget* parent)
    : KFChatRoomBaseCell(style, reuseIdentifier, parent) {
    createUI();
}

void KFChatRoomInvestigateCell::createUI() {
    const int w = Screen::width();
    backgrounView_ = new QWidget(contentView());
    backgrounView_->setObjectName("backgrounView");
    backgrounView_->setGeometry(30, 5, w - 60, 140);
    backgrounView_->setAttribute(Qt::WA_StyledBackground);
    // What lies in the box shows the box's white, not the room's ground.
    backgrounView_->setStyleSheet(
        "#backgrounView { background: white; border: 0.5px solid lightgray; }"
        "QLabel, QPushButton { background: transparent; }");

    warnLabel_ = new Label(QString::fromUtf8(kNotice), backgrounView_);
    warnLabel_->setGeometry(10, 5, w - 80, 60);
    warnLabel_->setWordWrap(true);
    QFont font = warnLabel_->font();
    font.setPixelSize(look::kRowFontSize);
    warnLabel_->setFont(font);

    investigateLabel_ = new Label(backgrounView_);
    investigateLabel_->setObjectName("investigateLabel");
    investigateLabel_->setGeometry(10, 100, 180, 30);

    for (int n = 1; n <= kStars; ++n) {
        auto* star = new QPushButton(backgrounView_);
        star->setObjectName(QString("star%1").arg(n));
        star->setGeometry(40 * (n - 1), 60, 40, 40);
        star->setCheckable(true);
        star->setChecked(n <= 3);
        star->setStyleSheet(
            "QPushButton { border: none; border-image: url(:/contactflag_star_nor.svg); }"
            "QPushButton:checked { border-image: url(:/contactflag_star_select.svg); }");
        connect(star, &QPushButton::clicked, this, [this, n] { buttonAction(n); });
        stars_.append(star);
    }
    setInvestigateArray(std::nullopt);

    submitButton_ = new QPushButton("提交", backgrounView_);
    submitButton_->setObjectName("submitButton");
    submitButton_->setGeometry(backgrounView_->width() - 80, backgrounView_->height() - 40, 70, 30);
    submitButton_->setStyleSheet("background: red; color: white; border: none;");
    connect(submitButton_, &QPushButton::clicked, this, [this] { submitAction(); });
}

void KFChatRoomInvestigateCell::setInvestigateArray(
    const std::optional<QList<QVariantMap>>& options) {
    investigateArray_ = options;
    showChoice();
}

void KFChatRoomInvestigateCell::setChoices(std::shared_ptr<Choices> choices) {
    if (!choices || choices == choices_) return;
    choices_ = std::move(choices);
    showChoice();
}

void KFChatRoomInvestigateCell::setData(const ChatMessage& message) {
    if (message.id != messageId_) submitting_ = false;
    messageId_ = message.id;
    showChoice();
}

// A star is shown only where it chooses an option: star n of N options chooses option
// N - n, so N stars (at most five). Until the user chooses, three are lit, choosing option
// N - 3, when there are three options or more; with fewer none is lit and "提交" waits for
// a choice. While the options load there is no star.
void KFChatRoomInvestigateCell::showChoice() {
    const QList<QVariantMap> list = investigateArray_.value_or(QList<QVariantMap>());
    const qsizetype shown = qMin<qsizetype>(list.size(), kStars);
    const int chosen = choices_->value(messageId_, 0);
    const int lit = chosen >= 1 && chosen <= shown ? chosen : shown >= 3 ? 3 : 0;
    for (int n = 1; n <= kStars; ++n) {
        stars_[n - 1]->setVisible(n <= shown);
        stars_[n - 1]->setChecked(n <= lit);
    }
    choose(lit == 0 ? -1 : int(list.size()) - lit);
}

// "提交" takes a chosen option, or dismisses an invitation that has none to choose from;
// it waits while the options load.
void KFChatRoomInvestigateCell::updateSubmitButton() {
    submitButton_->setEnabled(
        !submitting_ && investigateArray_ &&
        (investigateArray_->isEmpty() || !investigateLabel_->text().isEmpty()));
}

void KFChatRoomInvestigateCell::choose(int index) {
    // Indexes outside the list (fewer than five options) choose nothing.
    const bool inside = investigateArray_ && index >= 0 && index < investigateArray_->size();
    const QVariantMap option = inside ? investigateArray_->at(index) : QVariantMap();
    investigateLabel_->setText(option.value("name").toString());
    investigateValue_ = inside ? option.value("value").toString() : QString();
    if (submitButton_) updateSubmitButton();
}

void KFChatRoomInvestigateCell::buttonAction(int n) {
    const qsizetype count = investigateArray_ ? investigateArray_->size() : 0;
    if (n < 1 || n > qMin<qsizetype>(count, kStars)) return;
    choices_->insert(messageId_, n);
    showChoice();
}

void KFChatRoomInvestigateCell::submitAction() {
    const QString id = messageId_;
    auto dismiss = [id] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [id] {
            ChatKit::sharedInstance()->removeMessage(id);
            NotificationCenter::defaultCenter().post(ChatKit::kMsgReload);
        });
    };
    // While the options load nothing is submitted; without options there is nothing to
    // rate: the invitation is only dismissed.
    if (!investigateArray_) return;
    if (investigateArray_->isEmpty()) return dismiss();
    // Without a chosen option there is nothing to submit, and the invitation stays.
    if (investigateLabel_->text().isEmpty()) return;
    submitting_ = true;
    updateSubmitButton();
    // The kit removes the invitation as the rating goes out; one that did not go stays.
    ChatKit::sharedInstance()->rateInvitation(id, investigateLabel_->text(), investigateValue_, {},
                                              boundToGuiThread(this, [this](const QString&) {
                                                  submitting_ = false;
                                                  updateSubmitButton();
                                              }));
}
