/*
 * Builds the chat room's title widget: two white, centred, transparent labels, the name in the
 * headline font above the state line in the body font. Both are made once in the constructor and
 * placed again on every resize, so both always span the full width of the tile.
 */
#include "chat/KFChatTileView.h"

#include "platform/Label.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
// Height of the name strip, which is also the y where the state label starts.
constexpr int kTileNameHeight = 26;

QLabel* whiteCentredLabel(QWidget* parent, int pointSize) {
    auto* label = new Label(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setFont(Fonts::systemFont(pointSize));
    return label;
}
}  // namespace

KFChatTileView::KFChatTileView(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    createUI();
}

void KFChatTileView::createUI() {
    nameLabel_ = whiteCentredLabel(this, look::kHeadlineFontSize);
    nameLabel_->setObjectName(QStringLiteral("nameLabel"));
    stateInfoLabel_ = whiteCentredLabel(this, look::kBodyFontSize);
    stateInfoLabel_->setObjectName(QStringLiteral("stateInfoLabel"));
    layoutLabels();
}

void KFChatTileView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLabels();
}

// The name keeps its 26 points at the top; the state line takes the rest.
void KFChatTileView::layoutLabels() {
    nameLabel_->setGeometry(0, 0, width(), kTileNameHeight);
    // A tile shorter than 26 gives the state label zero height rather than a negative one.
    stateInfoLabel_->setGeometry(0, kTileNameHeight, width(), qMax(0, height() - kTileNameHeight));
}
