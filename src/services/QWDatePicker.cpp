#include "services/QWDatePicker.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <cmath>

#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/DatePicker.h"
#include "platform/Screen.h"
#include "platform/ViewTag.h"
#include "platform/Window.h"

namespace {
Qt::Alignment alignmentOf(qint64 value) {
    switch (value) {
        case 0:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case 2:
            return Qt::AlignRight | Qt::AlignVCenter;
        default:
            return Qt::AlignCenter;
    }
}

void fill(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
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

QWDatePicker::QWDatePicker(QWidget* parent) : QWidget(parent) {
    commonInit();
    reloadAppearance();
    QWidget::hide();
}

QWDatePicker::~QWDatePicker() {
    if (maskView_ && maskView_->parent() != this) delete maskView_.data();
}

void QWDatePicker::commonInit() {
    setObjectName("QWDatePicker");
    maskView_ = new QPushButton(this);
    maskView_->setObjectName("QWDatePickerMask");
    maskView_->setFlat(true);
    maskView_->setFocusPolicy(Qt::NoFocus);
    maskView_->hide();
    maskOpacity_ = new QGraphicsOpacityEffect(maskView_);
    maskView_->setGraphicsEffect(maskOpacity_);

    datePicker_ = new DatePicker(this);
    headerView_ = new QLabel(this);
    headerView_->setObjectName("QWDatePickerHeader");
    cancelBtn_ = new QPushButton(this);
    ViewTag::setTag(cancelBtn_, QWDatePickerAppearance::kCancelTag);
    commitBtn_ = new QPushButton(this);
    ViewTag::setTag(commitBtn_, QWDatePickerAppearance::kCommitTag);
    for (QPushButton* button : {cancelBtn_, commitBtn_})
        connect(button, &QPushButton::clicked, this,
                [this, button] { footViewButtonClick(button); });
    horizonLine_ = new QWidget(this);
    horizonLine_->setObjectName("QWDatePickerHorizonLine");
    verticalLine_ = new QWidget(this);
    verticalLine_->setObjectName("QWDatePickerVerticalLine");
}

void QWDatePicker::reloadAppearance() {
    const QWDatePickerAppearance& a = appearance_;
    maskView_->setGeometry(Screen::bounds());
    maskView_->setStyleSheet(QString("QPushButton { border: none; background-color: %1; }")
                                 .arg(a.maskBackgroundColor().name(QColor::HexArgb)));

    if (a.radius() > 0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), a.radius(), a.radius());
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }

    datePicker_->setMode(a.datePickerMode());
    datePicker_->setMinimumDate(a.minimumDate());
    datePicker_->setMaximumDate(a.maximumDate());
    datePicker_->setDate(a.currentDate());

    headerView_->setText(a.headerText());
    headerView_->setFont(a.headerTextFont());
    headerView_->setAlignment(alignmentOf(a.headerTextAlignment()));
    headerView_->setStyleSheet(QString("QLabel { color: %1; background-color: %2; }")
                                   .arg(a.headerTextColor().name(QColor::HexArgb),
                                        a.headerBackgroundColor().name(QColor::HexArgb)));

    styleButton(cancelBtn_, a.cancelBtnTitle(), a.cancelBtnFont(), a.cancelBtnTitleColor(),
                a.cancelBtnBackgroundColor());
    styleButton(commitBtn_, a.commitBtnTitle(), a.commitBtnFont(), a.commitBtnTitleColor(),
                a.commitBtnBackgroundColor());

    fill(horizonLine_, a.lineColor());
    fill(verticalLine_, a.lineColor());
    layoutSubviews();
    update();
}

void QWDatePicker::layoutSubviews() {
    const int w = width();
    const int h = height();
    const int headerH = static_cast<int>(appearance_.headerHeight());
    const int buttonH = static_cast<int>(appearance_.buttonHeight());
    const int line = pixels(appearance_.lineWidth());
    headerView_->setGeometry(0, 0, w, headerH);
    datePicker_->setGeometry(0, headerH, w, std::max(0, h - headerH - buttonH));
    cancelBtn_->setGeometry(0, h - buttonH, w / 2, buttonH);
    commitBtn_->setGeometry(w / 2, h - buttonH, w - w / 2, buttonH);
    horizonLine_->setGeometry(0, h - buttonH, w, line);
    verticalLine_->setGeometry(w / 2, h - buttonH, line, buttonH);
    horizonLine_->raise();
    verticalLine_->raise();
}

void QWDatePicker::resizeEvent(QResizeEvent*) {
    if (appearance_.radius() > 0)
        reloadAppearance();
    else
        layoutSubviews();
}

void QWDatePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), appearance_.datePickerBackgroundColor());
}

void QWDatePicker::show() {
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

// Pops the panel from a tenth of its size over 1.2 times back to its own size.
void QWDatePicker::popAnimation(int durationMs) {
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

void QWDatePicker::hidden() {
    maskView_->hide();
    maskView_->setParent(this);
    QWidget::hide();
    setParent(owner_);
}

void QWDatePicker::footViewButtonClick(QPushButton* button) {
    QPointer<QWDatePicker> self(this);
    if (auto callBack = appearance_.resultCallBack())
        callBack(this, datePicker_->date(), ViewTag::tag(button));
    if (self) hidden();
}
