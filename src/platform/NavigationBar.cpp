/*
 * Draws a bar with a centred title label and a back button, and hosts each screen's own title and
 * button views in a per-owner holder widget covering the whole bar. setItem shows only the current
 * owner's holder, moves the item's views into it and lets the title view and left view take the
 * place of the title label and back button. layoutItem then centres those views in the 44 px row
 * under the 20 px status strip. Holders follow their owner's lifetime and are resized with the
 * bar. Colours come from the shared Appearance at construction and can be changed per bar
 * afterwards.
 */
#include "platform/NavigationBar.h"

#include <QPushButton>

#include "platform/Label.h"

// Read only by the constructor, so a change applies just to bars made afterwards.
NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance value;
    return value;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName("NavigationBar");
    const Appearance& look = appearance();
    setAttribute(Qt::WA_StyledBackground, true);
    // barTint_ starts as an invalid QColor, so a valid appearance colour is never skipped by the
    // equality check.
    setBarTintColor(look.barTint);
    titleLabel_ = new Label(this);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(look.titleFont);
    titleLabel_->setStyleSheet(QString("color: %1;").arg(look.titleColor.name()));
    backButton_ = new QPushButton(QStringLiteral("‹"), this);
    backButton_->setObjectName("NavigationBarBack");
    backButton_->setFlat(true);
    backButton_->setFont(look.buttonFont);
    tint_ = look.tint;
    backButton_->setStyleSheet(
        QString("QPushButton { color: %1; border: none; font-size: 28px; }").arg(look.tint.name()));
    backButton_->hide();
    connect(backButton_, &QPushButton::clicked, this, [this] {
        if (onBack) onBack();
    });
}

void NavigationBar::setTitle(const QString& title) {
    titleLabel_->setText(title);
}
QString NavigationBar::title() const {
    return titleLabel_->text();
}
void NavigationBar::setBackVisible(bool visible) {
    backWanted_ = visible;
    // backWanted_ remembers the request, so setItem can bring the button back once a screen's left
    // view is gone.
    backButton_->setVisible(visible && !item_.leftBarButtonItem);
}

// A style sheet set again styles the bar's views again: an unchanged colour keeps it.
void NavigationBar::setBarTintColor(const QColor& color) {
    if (color == barTint_) return;
    barTint_ = color;
    setStyleSheet(QString("NavigationBar { background-color: %1; }").arg(color.name()));
}

void NavigationBar::setTintColor(const QColor& color) {
    if (color == tint_) return;
    tint_ = color;
    backButton_->setStyleSheet(
        QString("QPushButton { color: %1; border: none; font-size: 28px; }").arg(color.name()));
}

QWidget* NavigationBar::holderOf(QObject* owner) {
    // operator[] inserts an empty entry for a new owner; a QPointer that went null because its
    // holder was deleted also leads to a fresh holder.
    QPointer<QWidget>& holder = holders_[owner];
    if (!holder) {
        holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("NavigationItemHolder"));
        holder->setGeometry(rect());
        // When the owner is destroyed, its holder is removed and deleted later, taking the views
        // inside it along.
        connect(owner, &QObject::destroyed, this, [this, owner] {
            if (QWidget* h = holders_.take(owner)) h->deleteLater();
        });
    }
    return holder;
}

void NavigationBar::setItem(QObject* owner, const NavigationItem& item) {
    // A null owner gets no holder, so every holder is hidden and the item is cleared.
    QWidget* current = owner ? holderOf(owner) : nullptr;
    for (const QPointer<QWidget>& holder : std::as_const(holders_))
        if (holder) holder->setVisible(holder == current);
    item_ = owner ? item : NavigationItem();
    for (QWidget* view : {item_.titleView.data(), item_.leftBarButtonItem.data(),
                          item_.rightBarButtonItem.data()}) {
        if (!view || view->parentWidget() == current) continue;
        // A view comes into the holder shown, unless the screen has hidden it itself.
        const bool hidden = view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
        // Qt sets WA_WState_ExplicitShowHide only when hide() or show() was called, so a view
        // merely never shown counts as not hidden; setParent hides the view, hence its visibility
        // is set again right after.
        view->setParent(current);
        view->setVisible(!hidden);
    }
    // Raised above the title label; the back button is raised above it in turn.
    if (current) current->raise();
    titleLabel_->setVisible(!item_.titleView);
    backButton_->setVisible(backWanted_ && !item_.leftBarButtonItem);
    backButton_->raise();
    layoutItem();
}

void NavigationBar::layoutItem() {
    constexpr int kStatus = 20;
    constexpr int kRow = 44;
    constexpr int kMargin = 8;
    // With a 375 px bar and a 200 × 30 title view, x = (375 − 200) / 2 = 87 and y = 20 + 7 = 27.
    if (QWidget* v = item_.titleView)
        v->move((width() - v->width()) / 2, kStatus + (kRow - v->height()) / 2);
    if (QWidget* v = item_.leftBarButtonItem) v->move(kMargin, kStatus + (kRow - v->height()) / 2);
    if (QWidget* v = item_.rightBarButtonItem)
        v->move(width() - kMargin - v->width(), kStatus + (kRow - v->height()) / 2);
}

void NavigationBar::resizeEvent(QResizeEvent*) {
    for (const QPointer<QWidget>& holder : std::as_const(holders_))
        if (holder) holder->setGeometry(rect());
    // Inset 60 px on each side so the centred title clears the 50 px back button.
    titleLabel_->setGeometry(60, 20, width() - 120, 44);
    backButton_->setGeometry(0, 20, 50, 44);
    layoutItem();
}
