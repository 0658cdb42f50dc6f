/*
 * Builds the sign-in form, keeps the sign-in button live only for a valid number and a non-empty
 * password, and signs in through VTLoginTool. On success, didSignIn() stores the session, covers
 * the screen with the launch picture and asks for the user's start picture. showComanyImg() then
 * makes the tab bar and fades the launch picture out over the start picture; after a pause,
 * jumpToHomepage() installs the tab bar. An event filter on the root view and both fields lifts
 * the form above the keyboard on focus, drops it on a tap, and keeps the start pictures pinned to
 * the screen while the form slides.
 */
#include "account/LoginViewController.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QUrl>

#include "account/ForgetPWViewController.h"
#include "kits/ImageLoader.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/ClearButtonWhileEditing.h"
#include "platform/CredentialStore.h"
#include "platform/FillBackground.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/UserDefaults.h"
#include "platform/ViewAlpha.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/RegularTool.h"
#include "services/SignedInUser.h"
#include "services/StringMD5.h"
#include "services/VTLoginTool.h"
#include "services/VTNetworkingTool.h"
#include "shell/CompanyImage.h"
#include "shell/CustomNaviBar.h"
#include "shell/LaunchViewController.h"
#include "shell/MainScreensAhead.h"
#include "shell/RootScreens.h"
#include "shell/VTTabbarController.h"

namespace {
constexpr int kKeyboardHeight = 216;
constexpr int kKeyboardGap = 35;
constexpr int kLiftMs = 300;

// Both text fields share this look: no frame, a white base, a grey placeholder, the title-size
// font and a clear button while editing.
QLineEdit* makeField(QWidget* parent, const QString& name, const QString& placeholder) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFont(Fonts::systemFont(look::kTitleFontSize));
    showClearButtonWhileEditing(field);
    field->setFrame(false);
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, colorHex::colorWithHexString(look::kLightGreyText));
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    return field;
}

// A separator is a plain widget filled with the separator colour; the caller gives it its
// one-pixel height.
QWidget* makeLine(QWidget* parent, const QString& name) {
    auto* line = new QWidget(parent);
    line->setObjectName(name);
    fillBackground(line, colorHex::colorWithHexString(look::kSeparator));
    return line;
}
}  // namespace

LoginViewController::LoginViewController(QObject* parent) : RootViewController(parent) {}

void LoginViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    setTitle("登录");
    NavigationController* navigation = navigationController();
    // When the navigation bar is hidden, a custom bar with the same title and a back button that
    // pops this screen stands in for it.
    if (navigation && navigation->isNavigationBarHidden()) {
        creatCustomNaviBar();
        customNavBar()->titleLabel()->setText("登录");
        customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
            if (navigationController()) navigationController()->popViewController(true);
        }));
    }
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    setUI();

    // The two observers tie outside flows to this screen: the root change goes straight to the tab
    // bar, and a finished password reset signs in with the new credentials.
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationName::kChangeRoot,
                       [this](const Notification&) { jumpToHomepage(); });
    center.addObserver(this, NotificationName::kPassWordChangeSuccess,
                       [this](const Notification& n) { forgetPWSuccess(n); });
    // The launch picture name depends on the screen height, so the cover shown after sign-in suits
    // this screen.
    placeHolderImg_ = LaunchViewController::placeholderName(Screen::height());
}

// Each widget is placed below the one above it, since geometry().bottom() + 1 is the first row
// under a widget. The logo at y 100 with height 87 ends at 186, so the number field starts at 187
// + 60 = 247.
void LoginViewController::setUI() {
    QWidget* root = view();
    const int w = Screen::width();

    logoView_ = new Label(root);
    logoView_->setObjectName("logoView");
    logoView_->setGeometry((w - 87) / 2, 100, 87, 87);
    logoView_->setScaledContents(true);
    logoView_->setPixmap(AppImages::imageNamed("logo"));

    phoneNum_ = makeField(root, "phoneNum", "手机号");
    phoneNum_->setGeometry(20, logoView_->geometry().bottom() + 1 + 60, w - 40, 23);
    phoneNum_->setInputMethodHints(Qt::ImhDigitsOnly);

    grayLineOne_ = makeLine(root, "grayLineOne");
    grayLineOne_->setGeometry(20, phoneNum_->geometry().bottom() + 1 + 5, w - 40, 1);

    passWord_ = makeField(root, "passWord", "密码");
    // The password field is 40 pixels narrower than the line under it, which leaves room for the
    // show-password button at its right.
    passWord_->setGeometry(20, grayLineOne_->geometry().bottom() + 1 + 40, w - 80, 22);
    passWord_->setEchoMode(QLineEdit::Password);
    passWord_->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhSensitiveData |
                                   Qt::ImhNoPredictiveText);

    checkPW_ = new QPushButton(root);
    checkPW_->setObjectName("checkPW");
    checkPW_->setFlat(true);
    checkPW_->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // The 40 × 30 button starts 5 pixels right of the field and is centred on it. For a field at y
    // 316 with height 22, center().y() is 326, so the button's top is 312.
    checkPW_->setGeometry(passWord_->geometry().right() + 1 + 5,
                          passWord_->geometry().center().y() - 15 + 1, 40, 30);
    checkPW_->setIcon(AppImages::imageNamed("login-visible"));
    checkPW_->setIconSize(QSize(24, 24));
    connect(checkPW_, &QPushButton::clicked, this, &LoginViewController::passwordVisible);

    grayLineTwo_ = makeLine(root, "grayLineTwo");
    grayLineTwo_->setGeometry(20, passWord_->geometry().bottom() + 1 + 5, w - 40, 1);

    forgetPW_ = new QPushButton("忘记密码?", root);
    forgetPW_->setObjectName("forgetPW");
    forgetPW_->setFont(Fonts::systemFont(look::kCaptionFontSize));
    forgetPW_->setFlat(true);
    forgetPW_->setStyleSheet(
        QString("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(look::kBodyText));
    // The button is right-aligned under the second line: its left edge is the line's right edge
    // minus its own width of 65.
    forgetPW_->setGeometry(grayLineTwo_->geometry().right() + 1 - 65,
                           grayLineTwo_->geometry().bottom() + 1 + 12, 65, 25);
    connect(forgetPW_, &QPushButton::clicked, this, &LoginViewController::forgetPassWord);

    loginButton_ = new QPushButton("登录", root);
    loginButton_->setObjectName("loginButton");
    loginButton_->setFont(Fonts::systemFont(look::kLargeFontSize));
    loginButton_->setGeometry(20, grayLineTwo_->geometry().bottom() + 1 + 80, w - 40, 45);
    loginButton_->setStyleSheet(look::filledButtonStyle(look::kDisabledButton));
    // The button starts grey and ignores the mouse; only textfieldChange() turns it on, and
    // ignoring mouse events stands in for disabling here.
    loginButton_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Pressing shows a darker orange; the click restores the normal orange in login() and starts
    // the sign-in.
    connect(loginButton_, &QPushButton::pressed, this, &LoginViewController::changeColor);
    connect(loginButton_, &QPushButton::clicked, this, &LoginViewController::login);

    // Only the user's edits (typing, deleting, the clear button) run the rule.
    for (QLineEdit* field : {phoneNum_.data(), passWord_.data()}) {
        // textEdited fires for the user's edits but not for setText(), so neither the stored
        // account set below nor the reset credentials filled in by forgetPWSuccess() run the rule
        // by themselves.
        connect(field, &QLineEdit::textEdited, this, &LoginViewController::textfieldChange);
        connect(field, &QLineEdit::returnPressed, this, &LoginViewController::hiddenTheKeyboard);
        // The filter watches the fields for FocusIn, to lift the form, and the root view for moves
        // and presses.
        field->installEventFilter(this);
    }
    root->installEventFilter(this);

    // Only the last signed-in number is restored; an empty stored value leaves the placeholder
    // showing.
    const QString account = storedText(StoredKey::kUserAccount);
    if (!account.isEmpty()) phoneNum_->setText(account);
    // The stored credential is a digest, which no field can show: the password is typed.
    textfieldChange();
}

void LoginViewController::textfieldChange() {
    // This guards against calls made before setUI() has created the button.
    if (!loginButton_) return;
    // RegularTool::checkTelephoneNumber decides what counts as a mobile number; the password only
    // has to be non-empty.
    const bool valid =
        !passWord_->text().isEmpty() && RegularTool::checkTelephoneNumber(phoneNum_->text());
    loginButton_->setStyleSheet(
        look::filledButtonStyle(valid ? look::kBrandOrange : look::kDisabledButton));
    loginButton_->setAttribute(Qt::WA_TransparentForMouseEvents, !valid);
}

void LoginViewController::changeColor() {
    // The pressed shade is a fixed hex colour rather than one of the look constants.
    loginButton_->setStyleSheet(look::filledButtonStyle("#EB6A02"));
}

void LoginViewController::login() {
    // The pressed shade is reset and the keyboard hidden before the request goes out.
    loginButton_->setStyleSheet(look::filledButtonStyle(look::kBrandOrange));
    hiddenTheKeyboard();
    callLoginWithUserAccount(phoneNum_->text(), passWord_->text(), true);
}

void LoginViewController::callLoginWithUserAccount(const QString& account, const QString& password,
                                                   bool isShowHud) {
    // On success, the user id goes to didSignIn() together with the account and password that were
    // typed. On failure, the push alias is unbound and a toast may show.
    VTLoginTool::shareLoginTool()->LoginWithAccount(
        account, password,
        boundTo(this, [this, account,
                       password](const QString& userId) { didSignIn(userId, account, password); }),
        boundTo(this,
                [this](const QString& message) {
                    setNotikAlias(false);
                    // A connection error is shown as a fixed network message, and an empty message
                    // shows no toast at all.
                    const QString text = message == VTLoginTool::kConnectError
                                             ? "登录失败，请检查网络后重试"
                                             : message;
                    if (!text.isEmpty())
                        HUDTool::showErrorOnTheWindow(text, HUDTool::kToastSeconds);
                }),
        isShowHud);
}

void LoginViewController::didSignIn(const QString& userId, const QString& account,
                                    const QString& password) {
    auto& defaults = UserDefaults::standardUserDefaults();
    // The user id, the account, only an MD5 digest of the password and the online flag "YES" are
    // written, then flushed, before the push alias is bound to the user.
    SignedInUser::store(userId);
    defaults.setObject(account, StoredKey::kUserAccount);
    CredentialStore::setPasswordDigest(stringMD5::md5StringWithString(password));
    defaults.setObject("YES", StoredKey::kIsOnline);
    defaults.synchronize();
    setNotikAlias(true);
    // While the start picture shows, the tab bar that follows it is readied: its pictures
    // decoded on a worker, its fonts loaded, then the tab bar itself made behind the picture.
    MainScreensAhead::decodePictures();
    MainScreensAhead::loadFonts(this);

    // The launch picture is a child of the form's root view; it is stretched over the whole screen
    // and raised above every field.
    defaultImgView_ = new Label(view());
    defaultImgView_->setObjectName("defaultImgView");
    defaultImgView_->setScaledContents(true);
    defaultImgView_->setPixmap(AppImages::imageNamed(placeHolderImg_));
    keepStartPicturesOnTheScreen();
    defaultImgView_->show();
    defaultImgView_->raise();
    // The tab bar comes only after the start-picture request answers, through showComanyImg().
    requestCompanyImg();
}

void LoginViewController::requestCompanyImg() {
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    // The answer's address goes to showComanyImg(), which treats an empty address as no start
    // picture.
    companyImage::requestAddress(api_, [this](const QString& address) { showComanyImg(address); });
}

void LoginViewController::prepareTabBar() {
    // A second call keeps the tab bar already made, so it is built at most once per screen.
    if (tabBar_) return;
    tabBar_ = new VTTabbarController(this);
    tabBar_->prepareView();
}

void LoginViewController::showComanyImg(const QString& address) {
    prepareTabBar();
    // Waits kPauseMs, then switches to the tab bar.
    auto pauseThenSwitch = boundTo(this, [this] {
        Animations::after(this, kPauseMs, boundTo(this, [this] { jumpToHomepage(); }));
    });
    // Without a start picture, the launch picture simply stays for the pause before the switch.
    if (address.isEmpty()) {
        pauseThenSwitch();
        return;
    }
    companyImgView_ = new Label(view());
    companyImgView_->setObjectName("companyImgView");
    companyImgView_->setScaledContents(true);
    companyImgView_->setStyleSheet("background-color: white;");
    keepStartPicturesOnTheScreen();
    // The loader shows the launch picture until the start picture arrives.
    ImageLoader::shared().setImage(companyImgView_, QUrl(address),
                                   AppImages::imageNamed(placeHolderImg_));
    companyImgView_->show();
    if (defaultImgView_) {
        // Stacked under the launch picture, the start picture is revealed as the launch picture's
        // opacity goes from 1 to 0 over kFadeMs. The pause follows the fade, so the switch comes
        // about 2000 ms after this point.
        companyImgView_->stackUnder(defaultImgView_);
        ViewAlpha::setAlpha(defaultImgView_, 1.0);
        Animations::animate(defaultImgView_->graphicsEffect(), "opacity", 0.0, kFadeMs,
                            pauseThenSwitch);
    } else {
        // Without a launch picture there is nothing to fade, so only the pause remains.
        pauseThenSwitch();
    }
}

void LoginViewController::jumpToHomepage() {
    Window* window = RootScreens::appWindow();
    // Once a tab bar is root, a second ChangeRoot or a late timer does not install one again.
    // tabBar_ is whatever prepareTabBar() made, and it is null unless showComanyImg() has run.
    if (window && !qobject_cast<VTTabbarController*>(window->rootViewController()))
        RootScreens::showTabBar(tabBar_);
}

void LoginViewController::forgetPWSuccess(const Notification& notification) {
    // The notification's object is read as a map; missing keys give empty texts, which go into the
    // fields and the sign-in as they are.
    const QVariantMap info = notification.object.toMap();
    const QString account = info.value("account").toString();
    const QString password = info.value("password").toString();
    phoneNum_->setText(account);
    passWord_->setText(password);
    callLoginWithUserAccount(account, password, true);
}

void LoginViewController::viewWillDisappear(bool animated) {
    RootViewController::viewWillDisappear(animated);
    hiddenTheKeyboard();
}

void LoginViewController::forgetPassWord() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    // The reset flow starts at its first step, index 0.
    auto* forget = new ForgetPWViewController();
    forget->setCurrentStepIndex(0);
    navigation->pushViewController(forget, true);
}

void LoginViewController::passwordVisible() {
    // Each tap swaps between hidden and plain text, and the icon then shows the other choice:
    // "login-invisible" while the password is readable.
    const bool hidden = passWord_->echoMode() == QLineEdit::Password;
    passWord_->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    checkPW_->setIcon(AppImages::imageNamed(hidden ? "login-invisible" : "login-visible"));
}

void LoginViewController::hiddenTheKeyboard() {
    // Taking focus from whichever widget has it dismisses the keyboard; the form and the custom
    // bar then slide back to the origin over kLiftMs.
    if (QWidget* focused = view()->focusWidget()) focused->clearFocus();
    QWidget* root = view();
    Animations::animate(root, "pos", QPoint(0, 0), kLiftMs);
    if (CustomNaviBar* bar = customNavBar()) Animations::animate(bar, "pos", QPoint(0, 0), kLiftMs);
}

void LoginViewController::liftAboveKeyboard() {
    // On a screen 480 high, only the password field has to clear the keyboard; on other screens
    // the sign-in button does.
    QWidget* target = Screen::height() == 480 ? static_cast<QWidget*>(passWord_)
                                              : static_cast<QWidget*>(loginButton_);
    // The shift is how far the target's lower part, taken as 42 pixels below its top, reaches into
    // the keyboard plus a 35-pixel gap. With a view 667 high and the target at y 400, 400 + 42 −
    // (667 − 216 − 35) gives 26.
    const int shift =
        target->geometry().y() + 42 - (view()->height() - kKeyboardHeight - kKeyboardGap);
    // A target already above the keyboard leaves the form where it is.
    if (shift < 1) return;
    Animations::animate(view(), "pos", QPoint(0, -shift), kLiftMs);
    if (CustomNaviBar* bar = customNavBar()) {
        bar->raise();
        // The bar is raised and moved the same distance in the opposite direction to the form.
        Animations::animate(bar, "pos", QPoint(0, shift), kLiftMs);
    }
}

// The form still slides down from above the keyboard when the sign-in is accepted: the
// pictures, its children, move back by as much as it moves.
void LoginViewController::keepStartPicturesOnTheScreen() {
    // The pictures' rectangle starts at the negated form position. With the form at (0, −26), the
    // pictures sit at (0, 26), which is the top of the screen.
    const QRect screen(-view()->pos(), Screen::size());
    for (QLabel* picture : {defaultImgView_.data(), companyImgView_.data()})
        if (picture) picture->setGeometry(screen);
}

bool LoginViewController::eventFilter(QObject* watched, QEvent* event) {
    // Every move of the root view, including each step of the slide, re-pins the pictures.
    if (event->type() == QEvent::Move && watched == view()) keepStartPicturesOnTheScreen();
    if (event->type() == QEvent::FocusIn && (watched == phoneNum_ || watched == passWord_))
        liftAboveKeyboard();
    else if (event->type() == QEvent::MouseButtonPress && watched == view())
        hiddenTheKeyboard();
    // No event is consumed here; each one goes on to the base filter.
    return RootViewController::eventFilter(watched, event);
}
