#pragma once
#include "platform/ViewController.h"

class KFFileMessageSender;
class KFFileTabbarView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;

// What every chat file picker shares: the bottom bar, the rule that at most one item is
// picked, and the done action that returns to the chat room and sends the picked item.
class KFFilePickerViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    KFFileTabbarView* tabbarView() const { return tabbarView_; }
    // The picked item's index in the list, or -1.
    int pickedIndex() const { return picked_; }
    bool isPicked(int index) const { return picked_ >= 0 && picked_ == index; }
    // A tap on item `index`: unpicks it, or picks it when nothing else is picked.
    void pickItemAtIndex(int index);
    // Pops back to the chat room below in the stack and sends the picked item to it; does
    // nothing when the stack holds no chat room.
    void doneAction();

protected:
    // Builds the bar at the bottom of `view` (H - 64 - 44).
    void createTabbar();
    // The white list of 80-point rows above the bar, shown.
    TableView* createRowTable(const QString& objectName, TableViewDataSource* dataSource,
                              TableViewDelegate* delegate);
    // Shows whether item `index` is picked in its row or tile.
    virtual void showPickedState(int index) = 0;
    // Sends the picked item to the room.
    virtual void sendPickedItem(int index, KFFileMessageSender* room) = 0;

private:
    KFFileTabbarView* tabbarView_ = nullptr;
    int picked_ = -1;
};
