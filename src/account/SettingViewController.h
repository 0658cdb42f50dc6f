#pragma once
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "platform/TableView.h"
#include "shell/RootViewController.h"

// The settings screen ("系统设置"): changing the password, the help centre, the about box
// with the version, and the sign-out, which forgets the password, the signed-in flag and
// the role, unbinds the push alias and puts the first-run guide in place of the tab bar.
class SettingViewController : public RootViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
    Q_OBJECT
public:
    explicit SettingViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    TableView* tableView() const { return tableView_; }
    QStringList titleArray() const { return titleArray_; }
    // Made with the first footer the table asks for.
    QPushButton* logoutButton() const { return logoutButton_; }

    // The help centre's page: a web page of the service.
    static QUrl helpCenterURL();

    void logout();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void pushHidingTabBar(ViewController* screen);
    void showAbout();

    QPointer<TableView> tableView_;
    QStringList titleArray_{"修改密码", "帮助中心", "关于我们"};
    QPointer<QPushButton> logoutButton_;
};
