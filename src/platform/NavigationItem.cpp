/*
 * Keeps each screen's NavigationItem in one process-wide table keyed by the screen object; `of`
 * adds an entry on first use and ties its removal to the screen's destruction, while `find` only
 * looks.
 */
#include "platform/NavigationItem.h"

#include <QHash>
#include <QObject>

namespace {
QHash<const QObject*, NavigationItem>& items() {
    static QHash<const QObject*, NavigationItem> table;
    return table;
}
}  // namespace

NavigationItem& NavigationItem::of(QObject* screen) {
    auto it = items().find(screen);
    if (it == items().end()) {
        it = items().insert(screen, NavigationItem());
        // When the screen is destroyed, its entry is taken out and the three views it still points
        // to are deleted with it.
        QObject::connect(screen, &QObject::destroyed, [screen] {
            const NavigationItem item = items().take(screen);
            delete item.titleView.data();
            delete item.leftBarButtonItem.data();
            delete item.rightBarButtonItem.data();
        });
    }
    return it.value();
}

const NavigationItem* NavigationItem::find(const QObject* screen) {
    const auto it = items().constFind(screen);
    return it == items().constEnd() ? nullptr : &it.value();
}
