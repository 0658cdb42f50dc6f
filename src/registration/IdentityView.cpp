/*
 * Builds the role choice screen inside a scroll view: a headline, a prompt, three tappable cards
 * for person, team and employer, and an underlined skip button. Their sizes come from one of three
 * sets of metrics, picked by the screen height. Each card and the skip button forward to one
 * delegate method. The delegate is looked up on each tap, so a QObject delegate that has since
 * been destroyed is simply not called.
 */
#include "registration/IdentityView.h"

#include <QMouseEvent>

#include "platform/BoundTo.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "registration/IdentityViewDelegate.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// A card that reports a tap anywhere on it, its image, labels and arrow included.
class RoleCard : public QWidget {
public:
    RoleCard(std::function<void()> tapped, QWidget* parent)
        : QWidget(parent), tapped_(std::move(tapped)) {
        setAttribute(Qt::WA_StyledBackground, true);
    }

protected:
    // Accepting the press makes the release come to this card. The tap fires only if the release
    // is still inside the card, so dragging off cancels it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (rect().contains(event->position().toPoint()) && tapped_) tapped_();
    }

private:
    std::function<void()> tapped_;
};

QLabel* label(const QString& text, int size, const char* colour, QWidget* parent) {
    auto* l = new Label(text, parent);
    l->setFont(Fonts::systemFont(size));
    l->setStyleSheet(QString("color: %1; background: transparent;").arg(colour));
    // Labels let mouse events through, so a tap on the text reaches the card below.
    l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    l->adjustSize();
    return l;
}

QLabel* image(const QString& name, int side, QWidget* parent) {
    auto* view = new Label(parent);
    view->setObjectName(name);
    // The picture is scaled to the square side, whatever its own size.
    view->setScaledContents(true);
    view->setPixmap(AppImages::imageNamed(name));
    view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    view->resize(side, side);
    return view;
}
}  // namespace

// The values that differ between the three height classes.
struct IdentityView::Metrics {
    int headlineSize, headlineTop, promptSize, cardTop, cardHeight;
    int personImageLeft, otherImageLeft, imageSide, nameGap, descriptionSize;
    QString teamDescription;
    int arrowRight, arrowSide, skipTop;
};

IdentityView::IdentityView(QWidget* parent) : ScrollView(parent) {
    setObjectName("IdentityView");
    setUI();
}

void IdentityView::setUI() {
    const int H = Screen::height();
    const int W = Screen::width();
    Metrics m;
    // Heights 480 and 568 get their own compact metrics with a shorter team description; any other
    // height uses the larger set. Values follow the field order of Metrics, so headlineSize 22,
    // headlineTop 46 and so on.
    if (H == 480)
        m = {22, 46, 15, 16, 90, 28, 26, 52, 16, 12, "我要创建团队并赚取佣金", 17, 25, 20};
    else if (H == 568)
        m = {24, 60, 15, 33, 90, 27, 27, 52, 16, 12, "我要创建团队并赚取佣金", 16, 25, 43};
    else
        m = {26, 60, 18, 33, 114, 24, 24, 66, 18, 15, "我要注册团队并赚取佣金", 22, 32, 70};

    QWidget* content = contentView();
    QLabel* headline = label("恭喜您 注册成功", m.headlineSize, look::kTitleText, content);
    headline->setObjectName("headline");
    headline->move((W - headline->width()) / 2, m.headlineTop);
    QLabel* prompt = label("请选择您的身份", m.promptSize, look::kBodyText, content);
    prompt->setObjectName("prompt");
    prompt->move((W - prompt->width()) / 2, headline->geometry().bottom() + 1 + 6);

    // The cards are stacked cardHeight plus 10 apart: with the 568 metrics and a firstTop of T
    // they start at T, T+100 and T+200.
    const int firstTop = prompt->geometry().bottom() + 1 + m.cardTop;
    personView_ = addCard(m, firstTop, "geren", "个人", "我要执行任务赚佣金", m.personImageLeft,
                          "personView");
    teamView_ = addCard(m, firstTop + m.cardHeight + 10, "tuandui", "团队创建人", m.teamDescription,
                        m.otherImageLeft, "teamView");
    employerView_ = addCard(m, firstTop + 2 * (m.cardHeight + 10), "guzhu", "雇主创建人",
                            "我有项目要做推广", m.otherImageLeft, "employerView");

    auto* skip = new QPushButton(content);
    skip->setObjectName("skipButton");
    skip->setFocusPolicy(Qt::NoFocus);
    skip->setText("跳过, 进入APP");
    QFont font = Fonts::systemFont(look::kBodyFontSize);
    font.setUnderline(true);
    skip->setFont(font);
    skip->setStyleSheet(QString("QPushButton { color: %1; border: none; background: transparent; }")
                            .arg(look::kGreyText));
    skip->setGeometry((W - 126) / 2, employerView_->geometry().bottom() + 1 + m.skipTop, 126, 20);
    connect(skip, &QPushButton::clicked, this, &IdentityView::marketBtnClick);
    skipButton_ = skip;

    // The scroll content ends 36 below the skip button, and the view is never shorter than the
    // screen.
    setContentSize(QSizeF(W, skip->geometry().bottom() + 1 + 36));
    setMinimumHeight(H);
}

QWidget* IdentityView::addCard(const Metrics& m, int top, const QString& imageName,
                               const QString& name, const QString& description, int imageLeft,
                               const QString& objectName) {
    const int W = Screen::width();
    std::function<void()> tapped;
    // The action is chosen by object name; any name other than personView or teamView gets the
    // employer action.
    if (objectName == "personView")
        tapped = boundTo(this, [this] { personBtnClick(); });
    else if (objectName == "teamView")
        tapped = boundTo(this, [this] { teamBtnClick(); });
    else
        tapped = boundTo(this, [this] { employerBtnClick(); });
    auto* card = new RoleCard(std::move(tapped), contentView());
    card->setObjectName(objectName);
    card->setStyleSheet(
        QString("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
            .arg(objectName, look::kWhite, look::kCardBorder)
            .arg(look::kButtonCornerRadius));
    // Cards are inset 15 from each side of the screen.
    card->setGeometry(15, top, W - 30, m.cardHeight);
    const int centre = m.cardHeight / 2;
    QLabel* picture = image(imageName, m.imageSide, card);
    picture->move(imageLeft, centre - m.imageSide / 2);
    QLabel* title = label(name, look::kHeadlineFontSize, look::kTitleText, card);
    title->setObjectName(objectName + "Name");
    // The title sits 4 above the card's middle and the description 4 below it, both starting
    // nameGap right of the picture.
    title->move(picture->geometry().right() + 1 + m.nameGap, centre - 4 - title->height());
    QLabel* text = label(description, m.descriptionSize, look::kCaptionText, card);
    text->setObjectName(objectName + "Description");
    text->move(title->x(), centre + 4);
    QLabel* arrow = image("Arrow", m.arrowSide, card);
    arrow->move(card->width() - m.arrowRight - m.arrowSide, centre - m.arrowSide / 2);
    return card;
}

IdentityViewDelegate* IdentityView::identityDelegate() const {
    // A QObject delegate is held through a QPointer, so once it is destroyed no delegate is
    // returned; any other delegate is returned as it was set.
    if (delegateIsObject_ && delegateObject_.isNull()) return nullptr;
    return delegate_;
}

void IdentityView::setIdentityDelegate(IdentityViewDelegate* delegate) {
    delegate_ = delegate;
    // The cast decides how the delegate is tracked; a null delegate counts as not an object.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = !delegateObject_.isNull();
}

void IdentityView::personBtnClick() {
    if (IdentityViewDelegate* d = identityDelegate()) d->jumpToPerson();
}
void IdentityView::teamBtnClick() {
    if (IdentityViewDelegate* d = identityDelegate()) d->jumpToTeam();
}
void IdentityView::employerBtnClick() {
    if (IdentityViewDelegate* d = identityDelegate()) d->jumpToEmployer();
}
void IdentityView::marketBtnClick() {
    if (IdentityViewDelegate* d = identityDelegate()) d->jumpToHomepage();
}
