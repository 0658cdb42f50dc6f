/*
 * Shows a row of fixed-size buttons in a rounded dark strip inside an otherwise empty widget that
 * covers the whole host window, so a press anywhere off the strip reaches mousePressEvent and
 * closes the menu. show() builds the menu, sizes it to the host and places the strip against the
 * target rectangle mapped into host coordinates. A file-local QPointer remembers the one shown
 * menu, which hide() clears, hides and deletes later. Each button's click calls tapItem with its
 * index, which closes the menu before running the item's action.
 */
#include "platform/MenuController.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/Application.h"
#include "platform/Window.h"

namespace {
constexpr int kHeight = 36;
constexpr int kItemWidth = 56;
constexpr int kMenuGap = 6;

// Goes null once the menu is deleted, since QPointer tracks the object's destruction.
QPointer<MenuController>& shownMenu() {
    static QPointer<MenuController> menu;
    return menu;
}
}  // namespace

MenuController::MenuController(const QList<Item>& items, QWidget* parent)
    : QWidget(parent), items_(items) {
    setObjectName(QStringLiteral("MenuController"));
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("menuStrip"));
    strip_->setAttribute(Qt::WA_StyledBackground, true);
    strip_->setStyleSheet(
        QStringLiteral("#menuStrip { background: #2B2B2B; border-radius: 6px; }"));
    auto* row = new QHBoxLayout(strip_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < items_.size(); ++i) {
        auto* button = new QPushButton(items_[i].title, strip_);
        button->setObjectName(QStringLiteral("menuItem%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kItemWidth, kHeight);
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: white; border: none; background: transparent;"
                           " font-size: 14px; }"));
        connect(button, &QPushButton::clicked, this, [this, i] { tapItem(i); });
        row->addWidget(button);
    }
    // The strip is exactly as wide as its buttons: three items give 3 × 56 = 168 px.
    strip_->setFixedSize(kItemWidth * int(items_.size()), kHeight);
}

MenuController* MenuController::show(const QList<Item>& items, QWidget* view, const QRect& target) {
    // A menu already shown is closed first, even when this call then returns null.
    hide();
    QWidget* host = Application::shared().keyWindow();
    if (!host && view) host = view->window();
    if (!host || !view || items.isEmpty()) return nullptr;
    auto* menu = new MenuController(items, host);
    menu->setGeometry(host->rect());
    // place() works in host coordinates, so the target's top-left corner is mapped from the view
    // to the host.
    menu->place(QRect(view->mapTo(host, target.topLeft()), target.size()));
    // Over the whole window, the menu is the screens' own: it goes with them.
    if (auto* window = qobject_cast<Window*>(host)) {
        window->addSubview(menu);
    } else {
        menu->QWidget::show();
        menu->raise();
    }
    shownMenu() = menu;
    return menu;
}

MenuController* MenuController::visibleMenu() {
    return shownMenu();
}

void MenuController::hide() {
    if (MenuController* menu = shownMenu()) {
        shownMenu() = nullptr;
        menu->QWidget::hide();
        menu->deleteLater();
    }
}

void MenuController::place(const QRect& target) {
    const int w = strip_->width();
    int x = target.center().x() - w / 2;
    // Keeps the strip 6 px inside each edge: with a 400 px host and a 168 px strip, a target
    // centred at x = 30 gives 30 − 84 = −54, raised to 6. A strip wider than the window also lands
    // at 6.
    x = qBound(kMenuGap, x, qMax(kMenuGap, width() - w - kMenuGap));
    int y = target.top() - kHeight - kMenuGap;
    // Without 6 px of room above the target, the strip goes 6 px below its bottom edge instead;
    // the next line still caps y so the strip's 36 px stay inside the menu's height.
    if (y < kMenuGap) y = target.bottom() + kMenuGap;
    strip_->move(x, qMin(y, height() - kHeight));
}

QStringList MenuController::titles() const {
    QStringList list;
    for (const Item& item : items_) list.append(item.title);
    return list;
}

void MenuController::tapItem(int index) {
    if (index < 0 || index >= items_.size()) return;
    // The action is copied and the menu closed before it runs, so an action that shows another
    // menu does not have that menu closed by this one's hide().
    const auto action = items_[index].action;
    hide();
    if (action) action();
}

void MenuController::mousePressEvent(QMouseEvent* event) {
    // Accepted so the press does not travel on to the window underneath; presses on the buttons
    // are taken by the buttons themselves.
    event->accept();
    hide();
}
