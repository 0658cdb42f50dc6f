#pragma once
#include <QList>

#include "chat/files/KFFileModel.h"
#include "chat/files/KFFilePickerViewController.h"
#include "platform/TableView.h"

// A picker of the files of one kind in the chat user's folder (documents, sound files,
// other files): a list of rows, the bar, and the picked file sent by its path.
class KFPickedFolderViewController : public KFFilePickerViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
public:
    explicit KFPickedFolderViewController(int kind, QObject* parent = nullptr);

    void viewDidLoad() override;
    // Reads the list of files again and shows it.
    void getData();
    TableView* tableView() const { return tableView_; }
    const QList<KFFileModel>& files() const { return files_; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void showPickedState(int index) override;
    void sendPickedItem(int index, KFFileMessageSender* room) override;

private:
    int kind_;
    TableView* tableView_ = nullptr;
    QList<KFFileModel> files_;
};
