/*
 * Shared parts of the file pickers: a full-width table above a 44-high bar, and a single pick
 * whose state enables the bar's done action. On done, the picker finds the first screen in the
 * navigation stack that can send file messages, pops back to it and hands it the picked row.
 */
#include "chat/files/KFFilePickerViewController.h"

#include "chat/files/KFFileMessageSender.h"
#include "chat/files/KFFileTabbarView.h"
#include "platform/BoundTo.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "services/Look.h"

TableView* KFFilePickerViewController::createRowTable(const QString& objectName,
                                                      TableViewDataSource* dataSource,
                                                      TableViewDelegate* delegate) {
    view()->setStyleSheet("background: white;");
    auto* table = new TableView(TableView::StylePlain, view());
    table->setObjectName(objectName);
    // Leaves the bottom 44 points to the bar, which createTabbar places right below.
    table->setGeometry(0, 0, Screen::width(), Screen::height() - look::kNavigationBarHeight - 44);
    table->setSeparatorStyle(TableView::SeparatorStyleSingleLine);
    table->setRowHeight(80);
    table->setSectionHeaderHeight(0.1);
    table->setSectionFooterHeight(0.1);
    table->setDataSource(dataSource);
    table->setDelegate(delegate);
    table->show();
    return table;
}

void KFFilePickerViewController::createTabbar() {
    tabbarView_ = new KFFileTabbarView(view());
    tabbarView_->setGeometry(0, Screen::height() - look::kNavigationBarHeight - 44, Screen::width(),
                             44);
    tabbarView_->setSelectAction(boundTo(this, [this] { doneAction(); }));
    tabbarView_->show();
}

void KFFilePickerViewController::pickItemAtIndex(int index) {
    if (index < 0) return;
    // Picking the picked row again clears the pick. Picking another row while one is picked leaves
    // the pick as it is, so at most one row is ever picked.
    if (picked_ == index)
        picked_ = -1;
    else if (picked_ < 0)
        picked_ = index;
    showPickedState(index);
    // Done is on only while a row is picked.
    tabbarView_->setDoneSelected(picked_ >= 0);
}

void KFFilePickerViewController::doneAction() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    for (ViewController* controller : navigation->viewControllers()) {
        auto* room = dynamic_cast<KFFileMessageSender*>(controller);
        if (!room) continue;
        // The popped picker goes once this action has returned.
        navigation->popToViewController(controller, true);
        // With no pick the picker just pops back and nothing is sent.
        if (picked_ >= 0) sendPickedItem(picked_, room);
        return;
    }
}
