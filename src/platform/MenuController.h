#pragma once
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class Window;

// The edit menu of the phone: a dark strip of items shown just above (or, without room,
// below) a target rectangle, over a window. A tap on an item runs it and closes the menu;
// a tap anywhere else only closes it. One menu at a time.
class MenuController : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString title;
        std::function<void()> action;
    };

    // Shows `items` for `target`, a rectangle in `view`'s coordinates, over the key window
    // (the view's window when there is no key window). Replaces a menu already shown.
    static MenuController* show(const QList<Item>& items, QWidget* view, const QRect& target);
    // The menu now shown, if any.
    static MenuController* visibleMenu();
    static void hide();

    QStringList titles() const;
    // Runs the item at `index` as a tap on it does.
    void tapItem(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    MenuController(const QList<Item>& items, QWidget* parent);
    void place(const QRect& targetInWindow);

    QList<Item> items_;
    QWidget* strip_ = nullptr;
};
