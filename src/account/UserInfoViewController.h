#pragma once
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// The user's own profile ("我的个人资料"), loaded from the back end when the view loads: head
// image, name, mobile number, sex, date of birth; for individual workers also when and where
// they take orders; and the store information. Every row but the number opens its editor,
// which saves the value itself and hands it back; the head image is picked, uploaded and
// saved here.
class UserInfoViewController : public RootViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
    Q_OBJECT
public:
    explicit UserInfoViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    TableView* infoList() const { return infoList_; }
    QList<QStringList> titleArray() const { return titleArray_; }
    // The head image view of the first row, while that row is on screen.
    QLabel* iconImgView() const { return iconImgView_; }
    QImage selectImg() const { return selectImg_; }
    QString name() const { return name_; }
    QString sex() const { return sex_; }
    QString birth() const { return birth_; }
    QString jobTime() const { return jobTime_; }
    QJsonArray jobCities() const { return jobCities_; }
    QString storeName() const { return storeName_; }
    QString storeAddress() const { return storeAddress_; }
    QString storeIndustry() const { return storeIndustry_; }
    QString storePhoto() const { return storePhoto_; }

    void loadPersonalInfo();
    void getUserInfoFromDic(const QJsonObject& dic);
    void saveHeadPortrait(const QString& objectKey);
    void jumpIntoOthherContoller();

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QString titleAt(const IndexPath& indexPath) const;
    QString valueFor(const QString& title) const;
    void decorate(TableCell* cell, const QString& title, int rowHeight);
    void changeHeadImage();
    void push(ViewController* screen);

    QPointer<TableView> infoList_;
    QList<QStringList> titleArray_;
    QJsonArray jobCities_;
    QString icon_;
    QString name_;
    QString sex_;
    QString phone_;
    QString birth_;
    QString jobTime_;
    QString storeName_;
    QString storePhoto_;
    QString storeAddress_;
    QString storeIndustry_;
    QString ossBaseUrl_;
    QPointer<QLabel> iconImgView_;
    // The head image picked here, once its upload and save succeeded.
    QImage selectImg_;
    // The picked head image while its save runs.
    QImage pendingHead_;
    Sender api_;
};
