#pragma once
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "account/PhotoCellDelegate.h"
#include "platform/TableView.h"
#include "services/Sender.h"
#include "shell/RootViewController.h"

// The store information ("其他附加信息"): the store's trade, address and name, each changed
// in its one-field editor, and up to three store photos changed here; every change is saved
// when it is made and reported to the profile through its callback.
class OtherViewController : public RootViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public PhotoCellDelegate {
    Q_OBJECT
public:
    using CallBack = std::function<void(const QString& text)>;

    explicit OtherViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    void setStoreIndustry(const QString& text) { storeIndustry_ = text; }
    void setStoreAddress(const QString& text) { storeAddress_ = text; }
    void setStoreName(const QString& text) { storeName_ = text; }
    // The photo slots as JSON text, read when the view loads.
    void setStorePhoto(const QString& text) { storePhoto_ = text; }
    // The text in front of an object key that makes an image address.
    void setOssBaseUrl(const QString& text) { ossBaseUrl_ = text; }
    void setInsCallBack(CallBack callBack) { insCallBack_ = std::move(callBack); }
    void setAddressCallBack(CallBack callBack) { addressCallBack_ = std::move(callBack); }
    void setNameCallBack(CallBack callBack) { nameCallBack_ = std::move(callBack); }
    void setPhotoCallBack(CallBack callBack) { photoCallBack_ = std::move(callBack); }

    QString storeIndustry() const { return storeIndustry_; }
    QString storeAddress() const { return storeAddress_; }
    QString storeName() const { return storeName_; }
    QJsonObject storeImageDic() const { return storeImageDic_; }
    TableView* tableView() const { return tableView_; }

    // Puts `value` (an object key, or "" to empty the slot) into slot `index` and saves
    // every slot; the slots shown change only once the back end took them.
    void uploadImg(const QString& value, const QImage& image, int index);

    static QJsonObject dictionaryWithJsonString(const QString& text);
    static QString dictionaryToJson(const QJsonObject& dictionary);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void didClickImageAtindex(int index) override;
    void didClickImageAtindex(int index, QLabel* imageView) override;
    void didClearButtonAtindex(int index) override;

private:
    // The slots as the back end keeps them: object keys without the image base URL.
    QJsonObject cutToObjectKeys(QJsonObject photos) const;
    void resetPhotoDic(QJsonObject photos);
    QString detailText(int row) const;
    void push(ViewController* screen);

    QString storeIndustry_;
    QString storeAddress_;
    QString storeName_;
    QString storePhoto_;
    QString ossBaseUrl_;
    CallBack insCallBack_;
    CallBack addressCallBack_;
    CallBack nameCallBack_;
    CallBack photoCallBack_;
    QStringList titleArray_;
    QJsonObject storeImageDic_;
    QPointer<TableView> tableView_;
    Sender api_;
};
