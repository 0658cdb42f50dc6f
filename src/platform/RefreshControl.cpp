/*
 * The part the refresh header and footer share: a centred bold label filling the control, a title
 * per state, and a painted background. Subclasses move the state with setState and start the
 * action with runRefreshingBlock.
 */
#include "platform/RefreshControl.h"

#include <QPainter>
#include <QPointer>

#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/TextColor.h"

RefreshControl::RefreshControl(std::function<void()> refreshingBlock, QWidget* parent)
    : QWidget(parent), stateLabel_(new Label(this)), refreshingBlock_(std::move(refreshingBlock)) {
    stateLabel_->setAlignment(Qt::AlignCenter);
    QFont font = stateLabel_->font();
    font.setPixelSize(14);
    font.setBold(true);
    stateLabel_->setFont(font);
    setTextColor(stateLabel_, QColor(90, 90, 90));
}

void RefreshControl::setTitle(const QString& title, State state) {
    titles_.insert(state, title);
    // A title for the current state shows at once; titles for other states wait until setState.
    if (state == state_) stateLabel_->setText(title);
}

void RefreshControl::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void RefreshControl::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), backgroundColor_);
}

void RefreshControl::setState(State state) {
    state_ = state;
    // A state with no title set shows an empty label, because value() gives an empty string for a
    // missing key.
    stateLabel_->setText(titles_.value(state));
}

void RefreshControl::runRefreshingBlock() {
    // The action may replace this control; keep the block alive while it runs.
    if (auto block = refreshingBlock_) block();
}

void RefreshControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The label always covers the whole control, so its centring follows the control's size.
    stateLabel_->setGeometry(rect());
}

ScrollView* RefreshControl::scrollView() const {
    return scrollView_;
}

void RefreshControl::setScrollView(ScrollView* scrollView) {
    scrollView_ = scrollView;
}
