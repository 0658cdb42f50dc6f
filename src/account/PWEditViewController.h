#pragma once
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "services/TextFieldNoPast.h"
#include "shell/RootViewController.h"

class VTNetworkingTool;

// Changing the password of the signed-in user: the old and the new password, checked
// here, sent as digests with "User/changePassword"; on success the new credential is kept
// for the automatic sign-in and a notice is presented, whose closing pops this screen.
class PWEditViewController : public RootViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
    Q_OBJECT
public:
    explicit PWEditViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QStringList titleArray() const { return titleArray_; }
    TableView* tableView() const { return tableView_; }
    // Made with the first footer the table asks for.
    QPushButton* sureButton() const { return sureButton_; }
    TextFieldNoPast* oldTextFild() const { return oldTextFild_; }
    TextFieldNoPast* newTextField() const { return newTextField_; }
    VTNetworkingTool* netWorkingTool() const { return netWorkingTool_; }
    QString userID() const { return userID_; }
    void setUserID(const QString& userID) { userID_ = userID; }

    void surebuttonClick();
    void resetPassword(const QString& oldPassWord, const QString& newPassWord);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;

private:
    QStringList titleArray_;
    QPointer<TableView> tableView_;
    QPointer<QPushButton> sureButton_;
    QPointer<TextFieldNoPast> oldTextFild_;
    QPointer<TextFieldNoPast> newTextField_;
    VTNetworkingTool* netWorkingTool_ = nullptr;
    QString userID_;
    Sender api_;
};
