#include "shell/IDView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "shell/IdentityDelegate.h"

namespace {
constexpr int kCardWidth = 280;
constexpr int kCardHeight = 300;
constexpr int kRoleHeight = 50;
}  // namespace

IDView::IDView(QWidget* parent) : QWidget(parent) {
    setObjectName("IDView");
    setGeometry(Screen::bounds());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::transparent);
    setPalette(pal);

    auto* card = new QWidget(this);
    card->setObjectName("identityCard");
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet("#identityCard { background: white; border-radius: 8px; }");
    card->setGeometry((Screen::width() - kCardWidth) / 2, (Screen::height() - kCardHeight) / 2,
                      kCardWidth, kCardHeight);

    auto* close = new QPushButton("✕", card);
    close->setObjectName("identityClose");
    close->setFocusPolicy(Qt::NoFocus);
    close->setFont(Fonts::systemFont(18));
    close->setStyleSheet("QPushButton { border: none; background: transparent; color: #909090; }");
    close->setGeometry(kCardWidth - 40, 0, 40, 40);
    connect(close, &QPushButton::clicked, this, [this] {
        if (IdentityDelegate* delegate = identityDelegate()) delegate->backToView();
    });

    auto* prompt = new QLabel("请选择您的身份", card);
    prompt->setObjectName("identityPrompt");
    prompt->setFont(Fonts::boldSystemFont(17));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setStyleSheet("color: #444444; background: transparent;");
    prompt->setGeometry(0, 40, kCardWidth, 30);

    addRoleCard(card, 1001, "个人", 95);
    addRoleCard(card, 1002, "团队创建人", 160);
    addRoleCard(card, 1003, "雇主创建人", 225);
}

void IDView::addRoleCard(QWidget* card, int tag, const QString& caption, int y) {
    auto* role = new QPushButton(caption, card);
    role->setObjectName(QString("identityRole%1").arg(tag));
    ViewTag::setTag(role, tag);
    role->setFocusPolicy(Qt::NoFocus);
    role->setFont(Fonts::systemFont(16));
    role->setStyleSheet(
        "QPushButton { border: 1px solid #FF7403; border-radius: 6px; background: white;"
        " color: #FF7403; } QPushButton:pressed { background: #FFF1E6; }");
    role->setGeometry(30, y, kCardWidth - 60, kRoleHeight);
    connect(role, &QPushButton::clicked, this, [this, tag] {
        if (IdentityDelegate* delegate = identityDelegate()) delegate->identityInfo(tag);
    });
}

IdentityDelegate* IDView::identityDelegate() const {
    if (delegateIsObject_ && delegateObject_.isNull()) return nullptr;
    return delegate_;
}

void IDView::setIdentityDelegate(IdentityDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = !delegateObject_.isNull();
}

// Touches outside the card stop here, so nothing beneath reacts.
void IDView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void IDView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void IDView::paintEvent(QPaintEvent* event) {
    // The background colour given by whoever shows the overlay (translucent black).
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    QWidget::paintEvent(event);
}
