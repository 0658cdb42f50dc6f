/*
 * Builds the role prompt once, in the constructor. It makes a full-screen view with a
 * palette-painted backdrop and a centred card sized by one of three layouts. A prompt label and a
 * close button are placed from the card's geometry, with three role rows inside the card. Taps go
 * out through identityDelegate(); every other press is accepted here.
 */
#include "shell/IDView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "shell/IdentityDelegate.h"

namespace {
// The numbers of the three layouts: A for a 480-point screen, B for 568, C for the rest.
struct Layout {
    // Card and close-button sizes, the gaps above the text and above the first row, and each row's
    // height and icon side, all in points.
    int cardWidth, cardHeight, closeWidth, closeHeight, textTop, firstRoleGap, roleHeight, iconSide;
};

// Matches exact heights only: 480 and 568 each pick their own set, and every other height, larger
// or smaller, takes the third.
Layout layoutFor(int screenHeight) {
    if (screenHeight == 480) return {290, 350, 24, 40, 15, 10, 80, 45};
    if (screenHeight == 568) return {290, 408, 30, 50, 25, 18, 90, 52};
    return {327, 408, 30, 50, 25, 18, 90, 52};
}

constexpr int kCardOffset = 10;
constexpr int kTextWidth = 214;
constexpr int kRoleWidth = 260;
constexpr int kRoleGap = 10;
constexpr int kArrowSide = 25;

// Labels let mouse events through, so a tap on a row's text still reaches the row's tap handler;
// adjustSize fits each label to its text once.
QLabel* text(QWidget* parent, const QString& content, int size, const char* colour,
             const char* name) {
    auto* label = new Label(content, parent);
    label->setObjectName(name);
    label->setFont(Fonts::systemFont(size));
    label->setStyleSheet(QString("color: %1; background: transparent; border: none;").arg(colour));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->adjustSize();
    return label;
}

// Scales the image to fit a square of the given side, keeping its aspect ratio and centring it, so
// a non-square image leaves margins.
QLabel* picture(QWidget* parent, const QString& name, int side) {
    auto* label = new Label(parent);
    label->setObjectName(name);
    label->setPixmap(AppImages::imageNamed(name).scaled(side, side, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("background: transparent; border: none;");
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->resize(side, side);
    return label;
}
}  // namespace

IDView::IDView(QWidget* parent) : QWidget(parent) {
    setObjectName("IDView");
    setGeometry(Screen::bounds());
    setUI();
}

void IDView::setUI() {
    const Layout layout = layoutFor(Screen::height());
    const int W = Screen::width();
    const int H = Screen::height();

    auto* card = new QWidget(this);
    card->setObjectName("identityCard");
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QString("#identityCard { background: %1; border-radius: 6px; }").arg(look::kWhite));
    // On a 375 by 667 screen with the third layout, x is (375 - 327) / 2 = 24 and y is 259 / 2 +
    // 10 = 139.
    card->setGeometry((W - layout.cardWidth) / 2, (H - layout.cardHeight) / 2 + kCardOffset,
                      layout.cardWidth, layout.cardHeight);
    card_ = card;

    auto* close = new QPushButton(this);
    close->setObjectName("identityClose");
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(AppImages::imageNamed("index_closed"));
    close->setIconSize(QSize(layout.closeWidth, layout.closeHeight));
    close->setFlat(true);
    close->setStyleSheet("QPushButton { border: none; background: transparent; }");
    // right() + 1 is the card's right edge, so the button's right edge meets it and its bottom
    // touches the card's top: x 321, y 89 in the example above.
    close->setGeometry(card->geometry().right() + 1 - layout.closeWidth,
                       card->y() - layout.closeHeight, layout.closeWidth, layout.closeHeight);
    connect(close, &QPushButton::clicked, this, [this] { jumpToHomePage(); });
    closeButton_ = close;

    // The prompt is a child of this view, not of the card, so it is placed in this view's
    // coordinates.
    QLabel* prompt = text(this, "请告诉我您的身份让我们为您提供更好地服务", look::kHeadlineFontSize,
                          look::kDarkText, "identityPrompt");
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    // As tall as its lines at the fixed width.
    prompt->resize(kTextWidth, prompt->heightForWidth(kTextWidth));
    // Centred over the card: 24 + (327 - 214) / 2 = 80.
    prompt->move(card->x() + (layout.cardWidth - kTextWidth) / 2, card->y() + layout.textTop);

    struct Role {
        int tag;
        const char* icon;
        const char* title;
        const char* description;
    };
    const Role roles[] = {{1001, "geren", "个人", "我要执行任务赚佣金"},
                          {1002, "tuandui", "团队创建人", "我要注册团队并赚取佣金"},
                          {1003, "guzhu", "雇主创建人", "我有项目要做推广"}};
    // Row tops are in card coordinates: the prompt's bottom converted into the card, plus the
    // first gap. With a prompt h high this is 25 + h + 18.
    int top = prompt->geometry().bottom() + 1 - card->y() + layout.firstRoleGap;
    for (const Role& role : roles) {
        auto* view = new QWidget(card);
        view->setObjectName(QString("identityRole%1").arg(role.tag));
        ViewTag::setTag(view, role.tag);
        view->setAttribute(Qt::WA_StyledBackground, true);
        view->setStyleSheet(
            QString("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                .arg(view->objectName(), look::kPaleBackground, look::kPageBackground)
                .arg(look::kButtonCornerRadius));
        view->setGeometry((layout.cardWidth - kRoleWidth) / 2, top, kRoleWidth, layout.roleHeight);
        const int middle = layout.roleHeight / 2;
        QLabel* icon = picture(view, role.icon, layout.iconSide);
        icon->move(16, middle - layout.iconSide / 2);
        QLabel* title = text(view, role.title, look::kTitleFontSize, look::kTitleText, "roleTitle");
        // The title ends 2 points above the row's middle and the description starts 2 below it,
        // both 10 points right of the icon.
        title->move(icon->geometry().right() + 1 + 10, middle - 2 - title->height());
        QLabel* description = text(view, role.description, look::kSmallFontSize, look::kCaptionText,
                                   "roleDescription");
        description->move(title->x(), middle + 2);
        QLabel* arrow = picture(view, "Arrow", kArrowSide);
        arrow->move(kRoleWidth - 18 - kArrowSide, middle - kArrowSide / 2);
        const int tag = role.tag;
        Gestures::onTap(view, [this, tag] { jumpBtnClick(tag); });
        top += layout.roleHeight + kRoleGap;
        roleViews_.append(view);
    }
    // Keeps the prompt and the close button above the card they overlap.
    prompt->raise();
    close->raise();
}

QList<QWidget*> IDView::roleViews() const {
    QList<QWidget*> views;
    for (const QPointer<QWidget>& view : roleViews_)
        if (view) views.append(view);
    return views;
}

void IDView::jumpBtnClick(int tag) {
    if (IdentityDelegate* delegate = identityDelegate()) delegate->identityInfo(tag);
}

void IDView::jumpToHomePage() {
    if (IdentityDelegate* delegate = identityDelegate()) delegate->backToView();
}

IdentityDelegate* IDView::identityDelegate() const {
    // A QObject delegate that has since been destroyed reads as none; a delegate that is not a
    // QObject is returned as stored.
    if (delegateIsObject_ && delegateObject_.isNull()) return nullptr;
    return delegate_;
}

void IDView::setIdentityDelegate(IdentityDelegate* delegate) {
    delegate_ = delegate;
    // dynamic_cast finds the QObject part of a delegate that also derives from QObject, and yields
    // null otherwise.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = !delegateObject_.isNull();
}

// Touches that reach no role card and no close button stop here, so nothing beneath reacts.
void IDView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void IDView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void IDView::paintEvent(QPaintEvent* event) {
    // The backdrop colour given by whoever shows the prompt (translucent black).
    QPainter painter(this);
    // Fills the whole view with the palette's Window colour, so the backdrop is whatever the
    // caller set that colour to.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QWidget::paintEvent(event);
}
