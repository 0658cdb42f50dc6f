/*
 * Builds the answer card from its Look: a rounded white frame, an optional icon, the text and an
 * arrow, all placed again on every resize. The pictures and the text let mouse events through, so
 * the tap gesture on the card itself covers its whole surface.
 */
#include "registration/ChoiceCardView.h"

#include "platform/Gestures.h"
#include "platform/Label.h"
#include "platform/ViewTag.h"
#include "services/AppImages.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
QLabel* cardPicture(QWidget* parent, const QString& name, int side) {
    auto* label = new Label(parent);
    label->setPixmap(AppImages::imageNamed(name).scaled(side, side, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("background: transparent; border: none;");
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
}  // namespace

ChoiceCardView::ChoiceCardView(QWidget* parent, int tag, const QString& text, const Look& look,
                               std::function<void()> action)
    : QWidget(parent), look_(look) {
    // The stylesheet selector names this object, so the frame style stays off the child labels;
    // tag 3 gives "choiceCard3".
    setObjectName(QString("choiceCard%1").arg(tag));
    ViewTag::setTag(this, tag);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QString("#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                      .arg(objectName(), look::kWhite, look::kSeparator)
                      .arg(look.cornerRadius));
    if (!look.icon.isEmpty()) icon_ = cardPicture(this, look.icon, look.iconSide);
    textLabel_ = new Label(text, this);
    textLabel_->setFont(Fonts::systemFont(look::kHeadlineFontSize));
    textLabel_->setStyleSheet(
        QString("color: %1; background: transparent; border: none;").arg(look::kBodyText));
    textLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    textLabel_->adjustSize();
    arrow_ = cardPicture(this, "Arrow", look.arrowSide);
    Gestures::onTap(this, std::move(action));
}

void ChoiceCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int middle = height() / 2;
    int textX = look_.textLeft;
    if (icon_) {
        icon_->setGeometry(look_.iconLeft, middle - look_.iconSide / 2, look_.iconSide,
                           look_.iconSide);
        // textLeft counts from the icon's right edge: with iconLeft 15 and iconSide 40 the icon
        // spans x 15 to 54, so textLeft 10 puts the text at 65.
        textX += icon_->geometry().right() + 1;
    }
    textLabel_->move(textX, middle - textLabel_->height() / 2);
    // The arrow keeps arrowRight from the card's right edge and, like the icon, is centred on half
    // the height.
    arrow_->setGeometry(width() - look_.arrowRight - look_.arrowSide, middle - look_.arrowSide / 2,
                        look_.arrowSide, look_.arrowSide);
}
