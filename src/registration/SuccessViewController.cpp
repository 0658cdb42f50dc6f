/*
 * Lays out the employer's closing screen in a scroll view under a custom navigation bar and leads
 * the user on to the main screens. viewDidLoad builds the bar first, then setUI. setUI stacks a
 * white card with picture and thanks, the follow-up lines, the web host and the home button, each
 * placed relative to the item above it through below(). The button runs jumpToHomePage. It posts a
 * notification chosen by the kind of window root, then dismisses through the navigation controller
 * if this controller still exists.
 */
#include "registration/SuccessViewController.h"

#include <QUrl>

#include "platform/Application.h"
#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/Screen.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
// With a positive width, the label wraps and centres inside that fixed width, so adjustSize grows
// only its height; otherwise it sizes to its single line of text.
QLabel* text(const QString& content, int size, const char* colour, QWidget* parent,
             int width = -1) {
    auto* label = new Label(content, parent);
    label->setFont(Fonts::systemFont(size));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
    if (width > 0) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(width);
    }
    label->adjustSize();
    return label;
}

QLabel* picture(const QString& name, const QSize& size, QWidget* parent) {
    auto* view = new Label(parent);
    view->setObjectName(name);
    view->setScaledContents(true);
    view->setPixmap(AppImages::imageNamed(name));
    view->resize(size);
    return view;
}

// geometry().bottom() is the last row the widget covers, so + 1 is the first row below it. A
// picture at y 56 that is 63 high ends at 118, and the next item with gap 32 starts at 151.
int below(const QWidget* widget, int gap) {
    return widget->geometry().bottom() + 1 + gap;
}
}  // namespace

SuccessViewController::SuccessViewController(QObject* parent) : RootViewController(parent) {}

void SuccessViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    navigationgBar();
    setUI();
}

void SuccessViewController::navigationgBar() {
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText("我是雇主");
}

void SuccessViewController::setUI() {
    const int W = Screen::width();
    auto* scroll = new ScrollView(view());
    scroll->setObjectName("successScrollView");
    scroll->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    // The scroll area begins under the navigation bar and fills the rest of the screen.
    scroll->setGeometry(0, look::kNavigationBarHeight, W,
                        Screen::height() - look::kNavigationBarHeight);
    scrollView_ = scroll;
    QWidget* content = scroll->contentView();

    auto* card = new QWidget(content);
    card->setObjectName("successCard");
    fillBackground(card, Qt::white);
    card->setGeometry(0, 0, W, 267);
    QLabel* image = picture("employer_Submit.png", QSize(74, 63), card);
    image->move((W - 74) / 2, 56);
    QLabel* thanks = text("感谢金主对我们的信任与支持,我们已经将您的需求交付给相关人员",
                          look::kHeadlineFontSize, look::kBodyText, card, W - 20);
    thanks->setObjectName("thanksLabel");
    thanks->move(10, below(image, 32));
    QLabel* followUp = text("我们会尽快联系您,协商具体需求", look::kSmallFontSize,
                            look::kCaptionText, card, W - 20);
    followUp->move(10, below(thanks, 14));

    QLabel* leadIn = text("您还可以", look::kTitleFontSize, look::kBodyText, content);
    leadIn->move(28, below(card, 50));
    QLabel* weixin = picture("employer_weixin.png", QSize(37, 31), content);
    weixin->move(32, below(leadIn, 31));
    QLabel* weixinLine = text("关注微信公众号", look::kBodyFontSize, look::kBodyText, content);
    // The WeChat text sits 21 to the right of its icon, and the lines below reuse that x so both
    // rows line up.
    weixinLine->move(weixin->geometry().right() + 1 + 21, below(leadIn, 28));
    QLabel* weixinHint = text("微信搜索公众号\"Tavikon\"进行关注", look::kSmallFontSize,
                              look::kCaptionText, content);
    weixinHint->move(weixinLine->x(), below(weixinLine, 14));
    QLabel* web = picture("employer_web.png", QSize(36, 31), content);
    web->move(32, below(weixin, 45));
    QLabel* webLine =
        text("登录官网使用更多雇主管理功能", look::kBodyFontSize, look::kBodyText, content);
    webLine->move(weixinLine->x(), below(weixinHint, 34));
    QLabel* address =
        text(QUrl(Settings::webBaseUrl()).host(), look::kBodyFontSize, look::kLinkBlue, content);
    address->setObjectName("webAddress");
    address->move(webLine->x(), below(webLine, 2));

    auto* button = new QPushButton("进入市场随便看看", content);
    button->setObjectName("homeButton");
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Fonts::systemFont(look::kBodyFontSize));
    button->setStyleSheet(
        QString("QPushButton { color: %1; border: none; background: transparent; }")
            .arg(look::kGreyText));
    button->setGeometry((W - 200) / 2, below(address, 63), 200, 20);
    connect(button, &QPushButton::clicked, this, &SuccessViewController::jumpToHomePage);
    homeButton_ = button;

    // The content height ends 36 below the button so that the whole column can be scrolled into
    // view.
    scroll->setContentSize(QSizeF(W, below(button, 36)));
    scroll->show();
}

void SuccessViewController::jumpToHomePage() {
    ApplicationDelegate* delegate = Application::shared().delegate();
    // Any link of delegate, window or root may be missing; a missing root is not a tab bar
    // controller, so kChangeRoot is posted.
    Window* window = delegate ? delegate->window() : nullptr;
    ViewController* root = window ? window->rootViewController() : nullptr;
    // Posting can run handlers that destroy this controller, so afterwards it is reached only
    // through the guarded pointer.
    const QPointer<SuccessViewController> self(this);
    NotificationCenter::defaultCenter().post(root && root->inherits("VTTabbarController")
                                                 ? NotificationName::kDismissView
                                                 : NotificationName::kChangeRoot);
    if (self && self->navigationController())
        self->navigationController()->dismissViewController(false);
}
