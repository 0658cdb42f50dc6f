/*
 * Builds the sheet's view when it is first needed. A dimmed backdrop the size of the screen holds
 * a panel at the bottom, which shows the item's file name and a cancel button that dismisses the
 * controller.
 */
#include "platform/ActivityViewController.h"

#include <QPushButton>

#include "platform/FillBackground.h"
#include "platform/Label.h"
#include "platform/Screen.h"

ActivityViewController::ActivityViewController(const QUrl& item, QObject* parent)
    : ViewController(parent), item_(item) {}

void ActivityViewController::loadView() {
    auto* view = new QWidget();
    view->setObjectName("activitySheet");
    view->resize(Screen::width(), Screen::height());
    // An alpha of 100 out of 255 dims what lies beneath while leaving it visible.
    fillBackground(view, QColor(0, 0, 0, 100));
    auto* panel = new QWidget(view);
    fillBackground(panel, QColor("#F7F7F7"));
    // The panel is 150 high and fixed to the screen's bottom edge: on a screen 667 high its top is
    // at 517.
    panel->setGeometry(0, Screen::height() - 150, Screen::width(), 150);
    auto* name = new Label(item_.fileName(), panel);
    name->setObjectName("activityItemName");
    name->setAlignment(Qt::AlignCenter);
    name->setGeometry(10, 20, Screen::width() - 20, 40);
    auto* cancel = new QPushButton(QStringLiteral("取消"), panel);
    cancel->setObjectName("activityCancel");
    cancel->setGeometry(10, 90, Screen::width() - 20, 44);
    // The handler checks this pointer, so a click that comes after the controller is gone
    // dismisses nothing.
    const QPointer<ActivityViewController> self(this);
    connect(cancel, &QPushButton::clicked, this, [self] {
        if (self) self->dismissViewController(true);
    });
    setView(view);
}
