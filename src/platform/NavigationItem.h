#pragma once
#include <QPointer>
#include <QWidget>

class QObject;

// What a screen shows in its navigation stack's bar while it is on top: a view in place of
// the title and views on the left (in place of the back button) and on the right. The
// views belong to the screen and go with it.
struct NavigationItem {
    QPointer<QWidget> titleView;
    QPointer<QWidget> leftBarButtonItem;
    QPointer<QWidget> rightBarButtonItem;

    // The item of `screen`, made empty on first use; it lives as long as the screen.
    static NavigationItem& of(QObject* screen);
    // The item of `screen`, or none when it has none.
    static const NavigationItem* find(const QObject* screen);
};
