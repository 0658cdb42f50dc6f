#pragma once
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// The second screen of the real-name verification: the name, identity-card number, sex and
// birth date to confirm against the card photos, each changed in its editor (which saves it
// to the profile), and "提交审核", which sends the three photo keys with "User/authentication"
// and then shows that the photos are under review.
class DetailSureViewController : public RootViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
    Q_OBJECT
public:
    explicit DetailSureViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    QString cdNum() const { return cdNum_; }
    void setCdNum(const QString& number) { cdNum_ = number; }
    QString sex() const { return sex_; }
    void setSex(const QString& sex) { sex_ = sex; }
    QString birth() const { return birth_; }
    void setBirth(const QString& birth) { birth_ = birth; }
    void setUsrIdFrontImg(const QString& key) { usrIdFrontImg_ = key; }
    void setUsrIdBackImg(const QString& key) { usrIdBackImg_ = key; }
    void setUsrIdHandheldImg(const QString& key) { usrIdHandheldImg_ = key; }

    TableView* tableView() const { return tableView_; }
    QPushButton* uploadButton() const { return uploadButton_; }
    // The "提交审核" button's action.
    void uploadMessage();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QString detailText(int row) const;
    void showUploadSuccess();

    QString name_;
    QString cdNum_;
    QString sex_;
    QString birth_;
    QString usrIdFrontImg_;
    QString usrIdBackImg_;
    QString usrIdHandheldImg_;
    QStringList titleArray_;
    QPointer<TableView> tableView_;
    QPointer<QPushButton> uploadButton_;
    Sender api_;
};
