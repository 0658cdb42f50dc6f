#include "services/PopUpPanel.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <cmath>

#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/RoundedCornersEffect.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"

namespace {
Qt::Alignment headerAlignmentOf(qint64 value) {
    switch (value) {
        case 0:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case 2:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignCenter;
    }
}

void styleButton(QPushButton* button, const QString& title, const QFont& font, const QColor& text,
                 const QColor& background) {
    button->setText(title);
    button->setFont(font);
    button->setStyleSheet(QString("QPushButton { border: none; color: %1; background-color: %2; }")
                              .arg(text.name(QColor::HexArgb), background.name(QColor::HexArgb)));
}

int pixels(double points) {
    return std::max(1, static_cast<int>(std::lround(points)));
}
}  // namespace

PopUpPanel::PopUpPanel(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    maskView_ = new QPushButton(this);
    maskView_->setObjectName(name + "Mask");
    maskView_->setFlat(true);
    maskView_->setFocusPolicy(Qt::NoFocus);
    maskView_->hide();
    maskOpacity_ = new QGraphicsOpacityEffect(maskView_);
    maskView_->setGraphicsEffect(maskOpacity_);

    headerView_ = new Label(this);
    headerView_->setObjectName(name + "Header");
    cancelBtn_ = new QPushButton(this);
    cancelBtn_->setObjectName(name + "Cancel");
    ViewTag::setTag(cancelBtn_, QWDatePickerAppearance::kCancelTag);
    commitBtn_ = new QPushButton(this);
    commitBtn_->setObjectName(name + "Commit");
    ViewTag::setTag(commitBtn_, QWDatePickerAppearance::kCommitTag);
    for (QPushButton* button : {cancelBtn_, commitBtn_})
        connect(button, &QPushButton::clicked, this,
                [this, button] { footViewButtonClick(button); });
    horizonLine_ = new QWidget(this);
    horizonLine_->setObjectName(name + "HorizonLine");
    verticalLine_ = new QWidget(this);
    verticalLine_->setObjectName(name + "VerticalLine");
    QWidget::hide();
}

PopUpPanel::~PopUpPanel() {
    if (maskView_ && maskView_->parent() != this) delete maskView_.data();
}

void PopUpPanel::reloadAppearance() {
    const QWDatePickerAppearance& a = appearance_;
    maskView_->setGeometry(Screen::bounds());
    maskView_->setStyleSheet(QString("QPushButton { border: none; background-color: %1; }")
                                 .arg(a.maskBackgroundColor().name(QColor::HexArgb)));
    RoundedCornersEffect::round(this, a.radius());

    headerView_->setText(a.headerText());
    headerView_->setFont(a.headerTextFont());
    headerView_->setAlignment(headerAlignmentOf(a.headerTextAlignment()));
    headerView_->setStyleSheet(QString("QLabel { color: %1; background-color: %2; }")
                                   .arg(a.headerTextColor().name(QColor::HexArgb),
                                        a.headerBackgroundColor().name(QColor::HexArgb)));
    styleButton(cancelBtn_, a.cancelBtnTitle(), a.cancelBtnFont(), a.cancelBtnTitleColor(),
                a.cancelBtnBackgroundColor());
    styleButton(commitBtn_, a.commitBtnTitle(), a.commitBtnFont(), a.commitBtnTitleColor(),
                a.commitBtnBackgroundColor());
    fillBackground(horizonLine_, a.lineColor());
    fillBackground(verticalLine_, a.lineColor());
    layoutSubviews();
    reloadContent();
    update();
}

void PopUpPanel::layoutSubviews() {
    const int w = width();
    const int h = height();
    const int headerH = static_cast<int>(appearance_.headerHeight());
    const int buttonH = static_cast<int>(appearance_.buttonHeight());
    const int line = pixels(appearance_.lineWidth());
    headerView_->setGeometry(0, 0, w, headerH);
    if (contentView_) contentView_->setGeometry(0, headerH, w, std::max(0, h - headerH - buttonH));
    cancelBtn_->setGeometry(0, h - buttonH, w / 2, buttonH);
    commitBtn_->setGeometry(w / 2, h - buttonH, w - w / 2, buttonH);
    horizonLine_->setGeometry(0, h - buttonH, w, line);
    verticalLine_->setGeometry(w / 2, h - buttonH, line, buttonH);
    horizonLine_->raise();
    verticalLine_->raise();
}

void PopUpPanel::resizeEvent(QResizeEvent*) {
    layoutSubviews();
}

void PopUpPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), appearance_.datePickerBackgroundColor());
}

void PopUpPanel::show() {
    Window* window = Application::shared().keyWindow();
    if (!window) return;
    if (parentWidget() != window) owner_ = parentWidget();
    reloadAppearance();

    maskView_->setGeometry(window->rect());
    window->addSubview(maskView_);
    maskOpacity_->setOpacity(0.0);
    Animations::animate(maskOpacity_, "opacity", 0.5, 250);

    window->addSubview(this);
    move((window->width() - width()) / 2, (window->height() - height()) / 2);
    popAnimation(300);
}

void PopUpPanel::popAnimation(int durationMs) {
    if (!Animations::enabled()) return;
    const QRect end = geometry();
    auto scaled = [end](double factor) {
        const QSize size(std::lround(end.width() * factor), std::lround(end.height() * factor));
        QRect r(QPoint(0, 0), size);
        r.moveCenter(end.center());
        return r;
    };
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setKeyValueAt(0.0, scaled(0.1));
    animation->setKeyValueAt(0.5, scaled(1.2));
    animation->setKeyValueAt(1.0, end);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PopUpPanel::hidden() {
    if (maskView_) {
        maskView_->hide();
        maskView_->setParent(this);
    }
    QWidget::hide();
    setParent(owner_);
}

void PopUpPanel::footViewButtonClick(QPushButton* button) {
    QPointer<PopUpPanel> self(this);
    reportResult(ViewTag::tag(button));
    if (self) hidden();
}
