/*
 * Builds the content screen of one message as a white card of stacked views on a scrolling page.
 * setMsgModel must come first: it makes the navigation bar and the page, arms the invitation
 * callback for types "305" and "103", and builds the plain-text card at once for types outside
 * kRecordTypes. The other types wait for setOrderModel, setHomeOrderModel or setBaseInfoModel,
 * each of which lays its card out top-down with a CardBuilder and ends in finishCard, which sizes
 * the card from the builder's final y. Link cards open a detail screen when tapped; invitation
 * cards post the user's answer and then swap the buttons for a state label.
 */
#include "messages/MsgContentViewController.h"

#include <QDateTime>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

#include "cases/CaseScreens.h"
#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/RoundedCornersEffect.h"
#include "platform/Screen.h"
#include "platform/ScrollView.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/MoneyFormat.h"
#include "services/RegularTool.h"
#include "shell/CustomNaviBar.h"
#include "taskdetail/OrderDetailViewController.h"
#include "taskdetail/OrderHeaderModel.h"

namespace {
// Types whose card needs a fetched record, so setMsgModel builds no plain card for them and leaves
// the card to the record setters.
const QStringList kRecordTypes{"301", "304", "305", "3040", "3041", "3042"};
// Gap between the card and each side of the screen, and the card's top when no "cardTop" property
// is set.
constexpr int kContentSide = 15;
constexpr int kInset = 20;
constexpr int kMessageCardRadius = 12;

// The label is created shown; `colour` goes into a style sheet, so any style-sheet colour string
// works.
Label* cardLabel(QWidget* parent, const QString& text, int size, const char* colour,
                 bool wraps = true) {
    auto* label = new Label(parent);
    label->setText(text);
    label->setFont(Fonts::systemFont(size));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
    label->setWordWrap(wraps);
    label->show();
    return label;
}

// A shown separator whose caller sets its geometry; WA_StyledBackground lets the style-sheet
// background paint on a plain QWidget.
QWidget* grayLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QString("background: %1;").arg(look::kCellSeparator));
    line->show();
    return line;
}
}  // namespace

// Stacks a card's views from the top: a header, a line, then key and value rows.
class MsgContentViewController::CardBuilder {
public:
    CardBuilder(QWidget* card, int width) : card_(card), width_(width) {}

    QWidget* card() const { return card_; }
    int width() const { return width_; }
    int y() const { return y_; }
    void setY(int y) { y_ = y; }

    // A wrapped view across the card at `gap` below what came before.
    void place(QWidget* view, int gap, int left = kInset, int right = kInset) {
        // The height comes from heightForWidth when the view supports it, so wrapped text gets all
        // its lines at the final width; for example, a 345-point card with both insets at 20 gives
        // the view 305 points.
        y_ += gap;
        const int w = width_ - left - right;
        const int h =
            view->hasHeightForWidth() ? view->heightForWidth(w) : view->sizeHint().height();
        view->setGeometry(left, y_, w, h);
        y_ += h;
    }
    void header(const QString& text) {
        place(cardLabel(card_, text, look::kHeadlineFontSize, look::kDarkText), kInset);
    }
    void line() {
        // The separator sits 12 below the previous view and ends 14 points short of the card's
        // right edge, and lineY_ keeps its y so finishLinkCard can place the arrow against it.
        y_ += 12;
        lineY_ = y_;
        grayLine(card_)->setGeometry(kInset, y_, width_ - kInset - 14, 1);
        y_ += 1;
    }
    // A key of a fixed width and its value, which wraps unless `oneLine`.
    Label* row(const QString& key, int keyWidth, const QString& value, bool oneLine = false) {
        // The first row after the separator gets a 20-point gap and every later row gets 6,
        // counted through rows_.
        y_ += rows_++ == 0 ? 20 : 6;
        QLabel* keyLabel = cardLabel(card_, key, look::kBodyFontSize, look::kBodyText, false);
        keyLabel->setGeometry(kInset, y_, keyWidth, keyLabel->sizeHint().height());
        Label* valueLabel = cardLabel(card_, value, look::kBodyFontSize, look::kBodyText, !oneLine);
        // The value column starts 5 points right of the key column; with keyWidth 70 it starts at
        // 95 and is w - 115 wide.
        const int left = kInset + keyWidth + 5;
        const int w = width_ - left - kInset;
        const int h = oneLine ? valueLabel->sizeHint().height() : valueLabel->heightForWidth(w);
        // The row is as tall as the taller of key and value, so a key of 17 points beside a value
        // wrapped to 51 moves y down by 51.
        valueLabel->setGeometry(left, y_, w, std::max(h, keyLabel->height()));
        y_ += std::max(h, keyLabel->height());
        return valueLabel;
    }
    int lineY() const { return lineY_; }

private:
    QWidget* card_;
    int width_;
    // Bottom of the last placed view, in card coordinates.
    int y_ = 0;
    int lineY_ = 0;
    int rows_ = 0;
};

void MsgContentViewController::setMsgModel(const MsgListModel& model) {
    msgModel_ = model;
    // view() is called before the bar and the page are added to the screen.
    view();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(model.compName);
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    // The page is made only on the first call; it starts below the navigation bar and fills the
    // rest of the screen.
    if (!scrollView_) {
        scrollView_ = new ScrollView(view());
        scrollView_->setObjectName("MessagePage");
        scrollView_->setBounces(true);
        scrollView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
        scrollView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                                 Screen::height() - look::kNavigationBarHeight);
        scrollView_->show();
    }
    // Only the invitation types get the callback; for "305" it stays idle until setBaseInfoModel
    // builds the answer area, because it does nothing while msgLabel_ is null.
    if (model.type == "305" || model.type == "103") InviteResult();
    // Record types stop here and get their card from the record setter that the message list calls
    // next.
    if (kRecordTypes.contains(model.type)) return;
    buildPlainCard();
}

void MsgContentViewController::InviteResult() {
    // Code "0" leaves the invitation open and shows the buttons; "125" or "126" means it was
    // already answered, so the state label and its line replace the buttons; any other code hides
    // both and shows `message` for one second.
    inviteBlock_ = boundTo(this, [this](const QString& code, const QString& message) {
        if (!msgLabel_) return;
        const bool open = code == "0";
        const bool answered = code == "125" || code == "126";
        if (answered) msgLabel_->setText(code == "125" ? "已拒绝" : "已接受邀请");
        msgLabel_->setVisible(answered);
        grayView_->setVisible(answered);
        acceptButton_->setVisible(open);
        refuseButton_->setVisible(open);
        if (!open && !answered) HUDTool::showErrorOnTheWindow(message, 1.0);
    });
}

QList<HyperlinkLabel::Link> MsgContentViewController::urlValidation(const QString& text) {
    static const QRegularExpression links(
        R"(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?))",
        QRegularExpression::CaseInsensitiveOption);
    QList<HyperlinkLabel::Link> found;
    QRegularExpressionMatchIterator matches = links.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString address = match.captured(0);
        // A match that makes no valid address stays plain text.
        if (!QUrl(address, QUrl::StrictMode).isValid()) continue;
        found.append({address, int(match.capturedStart(0)), int(match.capturedLength(0))});
    }
    return found;
}

void MsgContentViewController::buildPlainCard() {
    // For a 375-point screen the card is 345 wide.
    const int w = Screen::width() - 2 * kContentSide;
    card_ = new QWidget(scrollView_->contentView());
    CardBuilder builder(card_, w);
    builder.header(msgModel_.title);
    builder.line();

    contentLabel_ = new HyperlinkLabel(card_);
    contentLabel_->setObjectName("MessageBody");
    contentLabel_->setText(msgModel_.content, colorHex::colorWithHexString(look::kGreyText),
                           Fonts::systemFont(look::kBodyFontSize), 8);
    contentLabel_->setLinks(urlValidation(msgModel_.content),
                            colorHex::colorWithHexString(look::kLinkBlue));
    // A tapped link is only posted as a kLinkAccess notification with its address; this screen
    // does not open it.
    contentLabel_->setTapHandler([](const QString& address) {
        NotificationCenter::defaultCenter().post(NotificationName::kLinkAccess, address);
    });
    contentLabel_->show();
    builder.place(contentLabel_, 20, kInset, kInset);

    QLabel* sender =
        cardLabel(card_, msgModel_.compName, look::kBodyFontSize, look::kBodyText, false);
    sender->setObjectName("MessageSender");
    sender->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    builder.place(sender, 20);
    // Only dates in the form "yyyy/MM/dd HH:mm:ss" parse; anything else leaves the date label
    // empty, and a valid date is shown as year.month.day.
    const QDateTime created = QDateTime::fromString(msgModel_.create, "yyyy/MM/dd HH:mm:ss");
    QLabel* date = cardLabel(card_, created.isValid() ? created.toString("yyyy.MM.dd") : QString(),
                             look::kBodyFontSize, look::kBodyText, false);
    date->setObjectName("MessageDate");
    date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    builder.place(date, 6);
    // A "103" message gets the answer area, whose views fill the 79-point margin below the date;
    // other types keep a 39-point margin.
    if (msgModel_.type == "103") {
        buildAnswerArea(builder);
        finishCard(builder, 79);
    } else {
        finishCard(builder, 39);
    }
}

void MsgContentViewController::buildAnswerArea(CardBuilder& builder) {
    // The answer area is placed relative to builder.y() without moving it forward, so the caller's
    // bottom margin of 79 has to cover these views.
    QWidget* card = builder.card();
    const int w = builder.width();
    grayView_ = grayLine(card);
    grayView_->setGeometry(kInset, builder.y() + 20, w - kInset - 14, 1);
    msgLabel_ = cardLabel(card, QString(), look::kRowFontSize, look::kCaptionText, false);
    msgLabel_->setObjectName("InviteStateLabel");
    msgLabel_->setAlignment(Qt::AlignCenter);
    // The state label sits 15 below the separator, inside the band the buttons cover, so the two
    // are only shown one at a time.
    msgLabel_->setGeometry(0, grayView_->y() + 1 + 15, w, 20);
    grayView_->hide();
    msgLabel_->hide();
    // The buttons are 52 high and end at the card's bottom edge: 79 below the content, 27 below it
    // at their top.
    const int bottom = builder.y() + 79;
    refuseButton_ = new QPushButton("拒绝", card);
    refuseButton_->setObjectName("InviteRefuseButton");
    // buttonClick tells the two buttons apart by these tags: 1001 accepts and anything else
    // refuses.
    ViewTag::setTag(refuseButton_, 1002);
    refuseButton_->setStyleSheet(QString("QPushButton { color: %1; background: %2; border: none; }")
                                     .arg(look::kTitleText)
                                     .arg(look::kCellSeparator));
    // The right-hand button takes any odd point, so a 345-point card splits into 172 and 173.
    refuseButton_->setGeometry(0, bottom - 52, w / 2, 52);
    acceptButton_ = new QPushButton("接受", card);
    acceptButton_->setObjectName("InviteAcceptButton");
    ViewTag::setTag(acceptButton_, 1001);
    acceptButton_->setStyleSheet(QString("QPushButton { color: %1; background: %2; border: none; }")
                                     .arg(look::kWhite, look::kDeepOrange));
    acceptButton_->setGeometry(w / 2, bottom - 52, w - w / 2, 52);
    for (QPushButton* button : {refuseButton_, acceptButton_}) {
        button->setFont(Fonts::systemFont(look::kTitleFontSize));
        button->show();
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClick(button); });
    }
}

void MsgContentViewController::finishCard(CardBuilder& builder, int bottomMargin) {
    const int w = builder.width();
    // Only setOrderModel sets "cardTop"; every other card starts 15 points from the top of the
    // page.
    const int top =
        card_->property("cardTop").isValid() ? card_->property("cardTop").toInt() : kContentSide;
    const int height = builder.y() + bottomMargin;
    card_->setObjectName("MessageCard");
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet("#MessageCard { background: white; }");
    card_->setGeometry(kContentSide, top, w, height);
    // The border goes round the corners over the answer buttons along the bottom edge.
    RoundedCornersEffect::round(card_, kMessageCardRadius, QColor(look::kSeparator), 1);
    card_->show();
    // The page scrolls on to 80 points below the card.
    scrollView_->setContentSize(QSizeF(Screen::width(), top + height + 80));
}

void MsgContentViewController::finishLinkCard(CardBuilder& builder, int tag) {
    auto* arrow = new Label(card_);
    arrow->setPixmap(AppImages::imageNamed("list_arrow")
                         .scaled(7, 14, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The arrow sits 14 points in from the right edge and a fixed 65 points below the separator,
    // whatever the rows' heights.
    arrow->setGeometry(builder.width() - 14 - 7, builder.lineY() + 65, 7, 14);
    arrow->show();
    finishCard(builder, 32);
    // The tap is on the whole card, and `tag` tells jumpToDetail which record to open.
    Gestures::onTap(card_, [this, tag] { jumpToDetail(tag); });
}

void MsgContentViewController::setOrderModel(const OrderModel& model) {
    orderModel_ = model;
    const int w = Screen::width() - 2 * kContentSide;
    card_ = new QWidget(scrollView_->contentView());
    // The card sits 80 points below the top of the screen, under the 64-point bar.
    card_->setProperty("cardTop", 80 - look::kNavigationBarHeight);
    ViewTag::setTag(card_, kWorkOrderCardTag);
    CardBuilder builder(card_, w);
    builder.header(msgModel_.content);
    builder.line();
    // Types "304" and "3040" show the completion time and an income row; the other work-order
    // types show the last modification time and the case number.
    const bool paid = msgModel_.type == "3040" || msgModel_.type == "304";
    // The commission arrives in fen and is shown in yuan, both in the amount row and in the income
    // row.
    const QString amount = MoneyFormat::yuanTextOfFenText(model.comm);
    builder.row("任务名称 :", 70, model.busiName);
    builder.row("任务金额 :", 70, QString("¥%1/%2").arg(amount, model.unit));
    builder.row("提交时间 :", 70, model.subTime);
    builder.row("处理时间 :", 70, paid ? model.completeTime : model.lastModifyTime);
    if (paid) {
        Label* income = builder.row("任务收入 :", 70, QString());
        income->setObjectName("IncomeLabel");
        // The amount is HTML-escaped because it goes into rich-text markup.
        income->setMarkup(QString("<span style=\"color:%1\">+%2元</span>"
                                  "<span style=\"color:%3\">,已发放到您的钱包中</span>")
                              .arg(QString::fromLatin1(look::kWarningRed).toLower(),
                                   amount.toHtmlEscaped(), QLatin1String(look::kBodyText)));
    } else {
        builder.row("任务编号", 70, model.caseNbr, true);
    }
    finishLinkCard(builder, kWorkOrderCardTag);
}

void MsgContentViewController::setHomeOrderModel(const HomeOrderModel& model) {
    homeOrderModel_ = model;
    const int w = Screen::width() - 2 * kContentSide;
    card_ = new QWidget(scrollView_->contentView());
    ViewTag::setTag(card_, kMarketCardTag);
    CardBuilder builder(card_, w);
    builder.header(msgModel_.content);
    builder.line();
    // The lambda takes its date by value and turns every '-' into '.', leaving the model's text
    // unchanged.
    const auto dotted = [](QString date) { return date.replace('-', '.'); };
    builder.row("团队名称 :", 70, model.compname);
    builder.row("任务名称 :", 70, model.pname);
    builder.row("项目周期 :", 70,
                QString("%1 ~ %2").arg(dotted(model.starttime), dotted(model.endtime)));
    // Longer keys get wider key columns, 80 or 100 points, so their text is not cut.
    builder.row("项目任务数 :", 80, QString::number(model.totlecount));
    QLabel* price =
        builder.row("单笔任务金额 :", 100, QString("%1/%2").arg(model.commdesc, model.unit));
    price->setObjectName("PriceLabel");
    // The price row's colour replaces the body colour set by cardLabel.
    price->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kWarningRed));
    builder.row("任务周期 :", 70, QString("接单后%1天内完成").arg(model.limit), true);
    finishLinkCard(builder, kMarketCardTag);
}

void MsgContentViewController::setBaseInfoModel(const TeamBaseInfoModel& model) {
    baseInfoModel_ = model;
    const int w = Screen::width() - 2 * kContentSide;
    card_ = new QWidget(scrollView_->contentView());
    CardBuilder builder(card_, w);
    builder.header(msgModel_.content);
    builder.line();
    builder.row("团队名称 :", 70, model.compName);
    builder.row("团队创建人 :", 90, model.userName);
    builder.row("团队创建时间 :", 100, model.createTime);
    builder.row("团队擅长 :", 70, model.goodatTitles().join("、"));
    builder.row("团队服务区域 :", 100, model.cityNames().join(","));
    // A team invitation always gets the answer area, so the card keeps the 79-point margin for it.
    buildAnswerArea(builder);
    finishCard(builder, 79);
}

void MsgContentViewController::buttonClick(QPushButton* button) {
    if (ViewTag::tag(button) == 1001) {
        // The label text is set at once but stays hidden until the request succeeds.
        msgLabel_->setText("已接收邀请");
        getStateContentWithModel(1);
    } else {
        getStateContentWithModel(-1);
        msgLabel_->setText("已拒绝");
    }
}

void MsgContentViewController::getStateContentWithModel(qint64 stat) {
    // The invitation id comes from extraId; if it is not a decimal id, nothing is posted and the
    // buttons stay.
    const std::optional<qint64> invitation = RegularTool::decimalId(msgModel_.extraId);
    if (!invitation) return;
    // stat is 1 for accept and -1 for refuse; on success the buttons give way to the line and the
    // state label, and a failure changes nothing on the card.
    api_.post("User/UpdateUserDept", {{"id", *invitation}, {"stat", stat}})
        .detached()
        .overlay()
        .done([this](const QJsonObject&) {
            acceptButton_->hide();
            refuseButton_->hide();
            grayView_->show();
            msgLabel_->show();
        });
}

void MsgContentViewController::jumpToDetail(int tag) {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    // A work order opens only when orderModel_ is set; the screen made by name is deleted, not
    // pushed, when it is not a ReviewDetailScreen.
    if (tag == kWorkOrderCardTag) {
        if (!orderModel_) return;
        // The review detail is made by name and takes the case before its view loads.
        ViewController* detail = ClassRegistry::create("MissionDetailViewController");
        auto* review = dynamic_cast<ReviewDetailScreen*>(detail);
        if (!review) {
            delete detail;
            return;
        }
        review->setOrderModel(*orderModel_);
        detail->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(detail, true);
        return;
    }
    if (!homeOrderModel_) return;
    // A market task opens through an order header filled from homeOrderModel_, with orderType set
    // to 0.
    auto header = std::make_shared<OrderHeaderModel>();
    homeOrderModel_->fillOrderHeaderModel(*header);
    header->orderType = 0;
    auto* detail = new OrderDetailViewController();
    detail->setOrderModel(header);
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
}
