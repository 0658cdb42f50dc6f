/*
 * Runs the withdrawal screen: an amount field, a password field, a button, and a notice built by
 * setMiniSum. The amount field vets each edit through shouldChangeCharactersInRange. The button
 * runs getMoneyClick, which checks the inputs in a fixed order, shows the first failure as a
 * toast, and only then calls uploadNewOrder. sending_ keeps a single request in flight and is
 * cleared by its done, refused and fail handlers. setMiniSum places the notice relative to
 * grayLine2_, which setupUI creates.
 */
#include "wallet/MoneyViewController.h"

#include <QEvent>
#include <QPushButton>
#include <QRegularExpression>

#include "kits/AnalyticsKit.h"
#include "platform/BoundTo.h"
#include "platform/ClearButtonWhileEditing.h"
#include "platform/CredentialStore.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/NavigationStack.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/MoneyFormat.h"
#include "services/RequestError.h"
#include "services/StringMD5.h"
#include "shell/CustomNaviBar.h"

namespace {
// 10000 yuan expressed in fen, that is 1000000: the ceiling for one withdrawal.
constexpr qint64 kMaximumFen = 10000 * 100;
// The field allows at most six characters, decimal point included. "123.45" fits and "1234.56"
// does not, while "100000" passes the filter but is refused later by the 10000-yuan cap.
constexpr int kMaximumAmountLength = 6;

// A thin grey line; half-point lines take one pixel.
QWidget* separatorLine(QWidget* parent, int x, int y, int width) {
    auto* view = new QWidget(parent);
    fillBackground(view, colorHex::colorWithHexString(look::kLightSeparator));
    view->setGeometry(x, y, width, 1);
    return view;
}

TextField* field(QWidget* parent, const QString& placeholder, int y) {
    auto* edit = new TextField(parent);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    showClearButtonWhileEditing(edit);
    edit->setStyleSheet("background: white;");
    edit->setGeometry(10, y, Screen::width() - 20, 40);
    return edit;
}

// Equal texts compare in a time that does not depend on where they first differ.
bool sameDigest(const QString& a, const QString& b) {
    const QByteArray x = a.toLatin1();
    const QByteArray y = b.toLatin1();
    // A length mismatch returns false at once. For equal lengths the loop ORs together every byte
    // difference and never stops early.
    if (x.size() != y.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < x.size(); ++i) difference |= uchar(x[i]) ^ uchar(y[i]);
    return difference == 0;
}
}  // namespace

MoneyViewController::MoneyViewController(const QString& money, QObject* parent)
    : RootViewController(parent), money_(money) {
    view();
}

void MoneyViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->titleLabel()->setText("提现");
    fillBackground(view(), colorHex::colorWithHexString(look::kPageBackground));
    // The user id is read once, when the view loads, and is later put in the withdrawal body.
    userID_ = storedText(StoredKey::kUserID);
    setupUI();
    view()->installEventFilter(this);
}

void MoneyViewController::setupUI() {
    const int w = Screen::width();
    backView_ = new QWidget(view());
    fillBackground(backView_, Qt::white);
    backView_->setGeometry(0, look::kNavigationBarHeight, w, 80);
    // The placeholder carries money_ exactly as it was passed in, without reformatting.
    textField1_ = field(backView_, QString("当前可取金额%1(元)").arg(money_), 0);
    textField1_->setObjectName("WithdrawAmountField");
    textField1_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Every change to the amount field is vetted by shouldChangeCharactersInRange.
    textField1_->setShouldChangeCharacters(
        [this](const QString& text, int location, int length, const QString& replacement) {
            return shouldChangeCharactersInRange(text, location, length, replacement);
        });
    // The fields at y 0 and 40, with lines at 40 and 79, fill the 80-high white band.
    separatorLine(backView_, 0, 40, w);
    textField2_ = field(backView_, "登录密码", 40);
    textField2_->setObjectName("WithdrawPasswordField");
    textField2_->setEchoMode(QLineEdit::Password);
    separatorLine(backView_, 0, 79, w);

    withdrawButton_ = new QPushButton("提现", view());
    withdrawButton_->setObjectName("WithdrawButton");
    withdrawButton_->setFont(Fonts::systemFont(look::kLargeFontSize));
    withdrawButton_->setStyleSheet(look::filledButtonStyle(look::kBrandOrange));
    withdrawButton_->setGeometry(15, 164, w - 30, 40);
    connect(withdrawButton_, &QPushButton::clicked, this, &MoneyViewController::getMoneyClick);

    // This line at y 234 is the anchor under which setMiniSum places the notice.
    grayLine2_ = separatorLine(view(), 15, 234, 255);
    // Raised so the navigation bar stays above the widgets added after it.
    if (customNavBar()) customNavBar()->raise();
}

void MoneyViewController::setMiniSum(const QString& miniSum) {
    miniSum_ = miniSum;
    view();
    // The label is made once; later calls only replace its text and size.
    if (!tipLabel_) {
        tipLabel_ = new Label(view());
        tipLabel_->setObjectName("WithdrawTipLabel");
        tipLabel_->setWordWrap(true);
        tipLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
        tipLabel_->setStyleSheet("color: rgba(255, 0, 0, 102);");
    }
    const QStringList lines{
        "提现申请须知 : ", "1. 提现申请前您需要绑定自己的微信账号; ",
        QString("2. 最低提款金额 ¥%1 元;").arg(MoneyFormat::yuanText(minimumFen()))};
    // Rich text only to space the lines apart.
    QStringList escaped;
    // Each line is escaped before the lines are joined with <br>, so characters in the texts
    // cannot turn into markup.
    for (const QString& text : lines) escaped << text.toHtmlEscaped();
    tipLabel_->setMarkup(
        QString("<div style=\"line-height:140%\">%1</div>").arg(escaped.join("<br>")));
    const int w = Screen::width();
    // The label is placed 10 below the line's bottom edge, with a height measured for its width so
    // that every line shows.
    tipLabel_->setGeometry(15, grayLine2_->y() + 1 + 10, w - 30, tipLabel_->heightForWidth(w - 30));
    tipLabel_->show();
}

qint64 MoneyViewController::minimumFen() const {
    // miniSum_ holds fen as text; an empty value means there is no minimum.
    return miniSum_.isEmpty() ? 0 : MoneyFormat::fenFromText(miniSum_);
}

bool MoneyViewController::shouldChangeCharactersInRange(const QString& text, int location,
                                                        int length,
                                                        const QString& replacement) const {
    // Taking characters away is always allowed; the checks refuse what does not parse.
    if (replacement.isEmpty()) return true;
    // The edit is applied to a copy, so the check sees the text as it would become.
    const QString result = QString(text).replace(location, length, replacement);
    // The whole result must be a number with no leading zero and at most two decimals. "12.3" and
    // "5." pass, but "0.5", "012" and ".5" do not, so amounts below 1 yuan cannot be typed.
    static const QRegularExpression amount(R"(^[1-9][0-9]*(\.[0-9]{0,2})?$)");
    return result.size() <= kMaximumAmountLength && amount.match(result).hasMatch();
}

bool MoneyViewController::eventFilter(QObject* watched, QEvent* event) {
    // A touch outside the fields ends editing, which hides the keyboard.
    if (watched == view() && event->type() == QEvent::MouseButtonPress) {
        if (textField1_) textField1_->clearFocus();
        if (textField2_) textField2_->clearFocus();
    }
    // The event is always passed on and never consumed here.
    return RootViewController::eventFilter(watched, event);
}

void MoneyViewController::getMoneyClick() {
    // The analytics event is logged on every tap, before any check.
    AnalyticsKit::event("click_otherDraw");
    const QString amountText = textField1_->text();
    const QString password = textField2_->text();
    // An empty amount is checked before an empty password, so with both empty only the amount
    // message shows.
    if (amountText.isEmpty()) return HUDTool::showErrorOnTheWindow("请输入提现申请金额", 1.5);
    if (password.isEmpty()) return HUDTool::showErrorOnTheWindow("请输入登录密码", 1.5);
    const std::optional<qint64> cash = MoneyFormat::fenFromYuanText(amountText);
    const std::optional<qint64> balance = MoneyFormat::fenFromYuanText(money_);
    // The MD5 of the typed password is compared with the stored digest before any amount check, so
    // a wrong password is reported first even when the amount is also bad.
    if (!sameDigest(stringMD5::md5StringWithString(password), CredentialStore::passwordDigest()))
        return HUDTool::showErrorOnTheWindow("密码不正确,请重新输入", 1.5);
    // Nothing leaves on an amount or a balance that is not a number of yuan.
    if (!cash || *cash <= 0) return HUDTool::showErrorOnTheWindow("请输入正确的提现金额", 1.5);
    // A balance that does not parse is reported the same way as an insufficient one.
    if (!balance) return HUDTool::showErrorOnTheWindow("当前余额不足", 1.5);
    // minimumFen is 0 when no miniSum was set, so this check then passes for every positive
    // amount.
    const qint64 minimum = minimumFen();
    if (*cash < minimum)
        return HUDTool::showErrorOnTheWindow(
            QString("提现金额不得小于%1元,").arg(MoneyFormat::yuanText(minimum)), 1.5);
    // The balance check comes before the 10000-yuan cap, so an amount over both limits reports the
    // balance.
    if (*cash > *balance) return HUDTool::showErrorOnTheWindow("当前余额不足", 1.5);
    if (*cash > kMaximumFen) return HUDTool::showErrorOnTheWindow("单笔金额不能超过1万元", 1.5);
    // Only the parsed amount in fen is passed on; the password is read from its field again when
    // the body is built.
    uploadNewOrder(*cash);
}

void MoneyViewController::uploadNewOrder(qint64 cashFen) {
    // One withdrawal at a time: further taps wait for the answer.
    if (sending_) return;
    // Set before sending. Each of the done, refused and fail handlers clears it, so the button
    // works again after any outcome.
    sending_ = true;
    // cash goes out as a yuan number converted from fen, and the password only as its MD5 text,
    // the same digest that was checked above.
    const QJsonObject body{
        {"userID", JsonValue::integerValue(userID_)},
        {"cash", MoneyFormat::yuanNumber(cashFen)},
        {"passWord", stringMD5::md5StringWithString(textField2_->text())},
    };
    // The answer is told also after the user went back: the money has left (or not) all the
    // same.
    api_.post("User/withdrawCash", body)
        .detached()
        .refusalSeconds(1.5)
        .doneToast("提现成功!", 1.0)
        .failEvenIfGone([] { HUDTool::showErrorOnTheWindow(RequestError::kConnectionError, 1.0); })
        .done([this](const QJsonObject&) {
            sending_ = false;
            // Once the user went back to the wallet, the answer leaves it shown.
            if (isOnNavigationStack(this)) navigationController()->popToRootViewController(true);
        })
        .refused([this](const QJsonObject&) { sending_ = false; })
        .fail([this] { sending_ = false; });
}
