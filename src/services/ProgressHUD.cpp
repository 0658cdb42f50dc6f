/*
 * Draws a progress overlay that covers its host widget but paints only a dark rounded box. The box
 * is centred and shifted by the y offset, and it holds a twelve-stroke spinner and/or a wrapped
 * label. Every setter goes through relayout, which sizes the box and repaints both its old and new
 * areas. Hiding clears showing_, and finishHiding hides (and deletes, when asked) only if no show
 * came in between; a delayed hide runs through the single-shot hide timer.
 */
#include "services/ProgressHUD.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "platform/Animations.h"
#include "platform/Label.h"
#include "platform/ShownText.h"
#include "services/Look.h"

namespace {
constexpr int kSpinnerSize = 37;
}

ProgressHUD::ProgressHUD(QWidget* host) : QWidget(host) {
    setObjectName("ProgressHUD");
    label_ = new Label(this);
    label_->setObjectName("ProgressHUDLabel");
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setStyleSheet("color: white; background: transparent;");
    QFont font = label_->font();
    font.setBold(true);
    font.setPixelSize(look::kTitleFontSize);
    label_->setFont(font);
    spin_ = new QTimer(this);
    spin_->setInterval(80);
    // Each 80 ms tick turns the spinner by one stroke, 30 degrees, so a full turn takes 12 ticks,
    // 960 ms; the box has not moved, so only it is repainted.
    connect(spin_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        updateBox(box_);
    });
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, [this] { hideAnimated(true); });
    hide();
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
}

// An overlay made here deletes itself once it has finished hiding, so the returned pointer must
// not be used after hideAnimated has taken effect.
ProgressHUD* ProgressHUD::showHUDAddedTo(QWidget* host, bool animated) {
    auto* hud = new ProgressHUD(host);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->showAnimated(animated);
    return hud;
}

ProgressHUD* ProgressHUD::HUDForView(QWidget* host) {
    if (!host) return nullptr;
    const QObjectList children = host->children();
    // Scanned from the last child, so the overlay added or raised most recently wins; hidden ones
    // and those already being hidden are skipped.
    for (int i = children.size() - 1; i >= 0; --i) {
        auto* hud = qobject_cast<ProgressHUD*>(children[i]);
        if (hud && hud->isShowing()) return hud;
    }
    return nullptr;
}

void ProgressHUD::setMode(Mode mode) {
    mode_ = mode;
    setAttribute(Qt::WA_TransparentForMouseEvents, mode == Mode::Text);
    relayout();
}

void ProgressHUD::setLabelText(const QString& text) {
    // The label keeps the cut text, so labelText may differ from what was passed.
    label_->setText(ShownText::cut(text, ShownText::kToastCharacters));
    relayout();
}

QString ProgressHUD::labelText() const {
    return label_->text();
}

void ProgressHUD::setLabelFont(const QFont& font) {
    label_->setFont(font);
    relayout();
}

// The flag is not used, so showing is immediate. A pending delayed hide is cancelled, and the
// spinner starts only in indeterminate mode.
void ProgressHUD::showAnimated(bool) {
    hideTimer_->stop();
    showing_ = true;
    if (parentWidget()) setGeometry(parentWidget()->rect());
    relayout();
    show();
    raise();
    if (mode_ == Mode::Indeterminate) spin_->start();
}

void ProgressHUD::hideAnimated(bool animated) {
    if (!showing_) return;
    showing_ = false;
    // The spinner stops at once; with animation on, the box stays drawn for 200 ms before
    // finishHiding runs, and a second call meanwhile returns early.
    spin_->stop();
    if (animated && Animations::enabled())
        QTimer::singleShot(200, this, [this] { finishHiding(); });
    else
        finishHiding();
}

void ProgressHUD::hideAnimated(bool animated, double afterDelaySeconds) {
    hideTimer_->stop();
    if (afterDelaySeconds <= 0) {
        hideAnimated(animated);
        return;
    }
    // The earlier handler, including the one from the constructor, is dropped so the timer hides
    // with this call's flag; a delay of 1.5 s becomes 1500 ms.
    disconnect(hideTimer_, &QTimer::timeout, this, nullptr);
    connect(hideTimer_, &QTimer::timeout, this, [this, animated] { hideAnimated(animated); });
    hideTimer_->start(static_cast<int>(afterDelaySeconds * 1000));
}

void ProgressHUD::finishHiding() {
    if (showing_) return;  // shown again meanwhile
    hide();
    if (removeOnHide_) deleteLater();
}

bool ProgressHUD::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressHUD::relayout() {
    const QRect before = box_;
    const int m = static_cast<int>(margin_);
    const bool hasText = !label_->text().isEmpty();
    // Text wraps at the overlay's width less four margins, but never below 40 px.
    const int maxTextWidth = std::max(40, width() - 4 * m);
    QSize text(0, 0);
    if (hasText) {
        const QRect r = label_->fontMetrics().boundingRect(QRect(0, 0, maxTextWidth, 2000),
                                                           Qt::TextWordWrap, label_->text());
        text = QSize(r.width() + 2, r.height());
    }
    const bool spinner = mode_ == Mode::Indeterminate;
    const int contentWidth = std::max(spinner ? kSpinnerSize : 0, text.width());
    const int contentHeight =
        (spinner ? kSpinnerSize : 0) + (spinner && hasText ? 4 : 0) + text.height();
    // Example with margin 20: a 98x17 text alone gives a 140x57 box; a spinner alone gives 77x77;
    // a spinner over that text gives content 100x58 and a box of 140x98, then squared to 140x140.
    int boxW = contentWidth + 2 * m;
    int boxH = contentHeight + 2 * m;
    if (spinner) {
        boxW = std::max(boxW, boxH);
        boxH = std::max(boxH, boxW);
    }
    const int cx = width() / 2;
    const int cy = height() / 2 + static_cast<int>(yOffset_);
    box_ = QRect(cx - boxW / 2, cy - boxH / 2, boxW, boxH);
    label_->setVisible(hasText);
    // The label sits at the bottom of the box, one margin in, which leaves the top of the box to
    // the spinner.
    label_->setGeometry(box_.left() + m, box_.bottom() + 1 - m - text.height(),
                        box_.width() - 2 * m, text.height());
    updateBox(before);
}

void ProgressHUD::updateBox(const QRect& before) {
    // The overlay covers its host, but it draws only its box: what lies outside the box (the
    // whole window, for an overlay of the window) need not be drawn again.
    update(before.united(box_).adjusted(-1, -1, 1, 1));
}

void ProgressHUD::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box_, cornerRadius_, cornerRadius_);
    p.fillPath(path, QColor(0, 0, 0, 204));
    if (mode_ != Mode::Indeterminate) return;
    const QPoint centre(box_.center().x(),
                        box_.top() + static_cast<int>(margin_) + kSpinnerSize / 2);
    // Twelve strokes are drawn 30 degrees apart, with alpha rising from 0.25 by 0.0625 each up to
    // 0.9375, each running from 16 px to 9 px off the centre; turning them all by angle_ makes the
    // bright end travel.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(angle_ + i * 30);
        QColor c(Qt::white);
        c.setAlphaF(0.25f + 0.75f * i / 12.0f);
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(0, -kSpinnerSize / 2 + 2, 0, -kSpinnerSize / 4);
        p.restore();
    }
}
