/*
 * Shows four rows of store data and keeps them in step with the back end. Rows 0 to 2 push a
 * one-field editor, whose save callback stores the text, redraws the list and reports the change.
 * Row 3 is a photo cell fed from storeImageDic_. A photo is uploaded first; then the whole set of
 * slots is reduced to object keys, saved as JSON under "storePhoto", and only after success turned
 * back into full addresses, shown and reported. storePhoto_ must be set before the view loads,
 * because it is parsed only there.
 */
#include "account/OtherViewController.h"

#include <QJsonDocument>
#include <QLabel>

#include "account/AccountBar.h"
#include "account/AccountList.h"
#include "account/PhotoCell.h"
#include "account/ProfileUpdate.h"
#include "account/SotreNameViewController.h"
#include "account/StoreAddressViewController.h"
#include "account/StoreInstrViewController.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "services/KRPhotoBrower.h"
#include "services/Look.h"
#include "services/VTImageUploadTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/LMImagePicker.h"

namespace {
constexpr const char* kOtherInfoCellIdentifier = "cellcellcell";
constexpr const char* kPhotoIdentifier = "PhotoCell";
// The photo cell is the last of the four titled rows.
constexpr int kPhotoRow = 3;
// Longer addresses show their first 14 characters and "...".
constexpr int kWholeAddressLength = 16;
// Only these slot keys are cut down and rebuilt; any other key passes through unchanged.
const QStringList kSlots{"1", "2", "3"};

// A slot counts as filled when its key is present and its value is not an empty string.
bool isFilled(const QJsonValue& value) {
    return !value.isUndefined() && !(value.isString() && value.toString().isEmpty());
}
}  // namespace

OtherViewController::OtherViewController(QObject* parent) : RootViewController(parent) {}

void OtherViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, "其他附加信息");

    titleArray_ = {"门店行业", "门店地址", "门店名称", "门店照片"};
    tableView_ = AccountList::greyTable(view(), "storeTable");
    AccountList::registerValueCell(tableView_, kOtherInfoCellIdentifier, true);
    tableView_->registerClass<PhotoCell>(kPhotoIdentifier);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    // Text that is not a JSON object yields an empty object, so every slot starts unfilled.
    storeImageDic_ = dictionaryWithJsonString(storePhoto_);
    tableView_->show();
    tableView_->reloadData();
}

QJsonObject OtherViewController::dictionaryWithJsonString(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString OtherViewController::dictionaryToJson(const QJsonObject& dictionary) {
    // An empty set is saved as an empty string rather than "{}".
    if (dictionary.isEmpty()) return QString("");
    return QString::fromUtf8(QJsonDocument(dictionary).toJson(QJsonDocument::Indented));
}

int OtherViewController::numberOfRowsInSection(TableView*, int) {
    return int(titleArray_.size());
}

QString OtherViewController::detailText(int row) const {
    const auto orUnfilled = [](const QString& text) {
        return text.isEmpty() ? AccountList::kUnfilled : text;
    };
    // Rows 0 and 2 show their own text or the unfilled mark; every other row falls through to the
    // address.
    if (row == 0) return orUnfilled(storeIndustry_);
    if (row == 2) return orUnfilled(storeName_);
    if (storeAddress_.isEmpty()) return AccountList::kUnfilled;
    // A 15-character address shows whole; a 20-character one shows its first 14 characters plus
    // "...", 17 characters in all.
    if (storeAddress_.size() < kWholeAddressLength) return storeAddress_;
    return QString("%1...").arg(storeAddress_.left(14));
}

TableCell* OtherViewController::cellForRowAtIndexPath(TableView* tableView,
                                                      const IndexPath& indexPath) {
    if (indexPath.row == kPhotoRow) {
        auto* cell =
            static_cast<PhotoCell*>(tableView->dequeueReusableCellWithIdentifier(kPhotoIdentifier));
        // Set on every dequeue, so a reused cell reports to this screen and shows the current
        // slots.
        cell->setDelegate(this);
        cell->setImageDic(storeImageDic_);
        return cell;
    }
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kOtherInfoCellIdentifier);
    cell->textLabel()->setText(titleArray_.value(indexPath.row));
    cell->detailTextLabel()->setText(detailText(indexPath.row));
    return cell;
}

qreal OtherViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return indexPath.row == kPhotoRow ? PhotoCell::kHeight : look::kRowHeight;
}

void OtherViewController::push(ViewController* screen) {
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}

void OtherViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Stores the text, redraws the list and tells the profile.
    const auto keep = [this](QString OtherViewController::*field,
                             CallBack OtherViewController::*report) {
        return boundTo(this, [this, field, report](const QString& text) {
            this->*field = text;
            tableView_->reloadData();
            // If no report callback is set, the text is still stored and the list redrawn.
            if (this->*report) (this->*report)(text);
        });
    };
    // Row 3 opens nothing here; its cell reports image taps through the PhotoCellDelegate methods.
    if (indexPath.row == 0) {
        auto* editor = new StoreInstrViewController();
        editor->setName(storeIndustry_);
        editor->setInstrSaveCallBack(
            keep(&OtherViewController::storeIndustry_, &OtherViewController::insCallBack_));
        push(editor);
    } else if (indexPath.row == 1) {
        auto* editor = new StoreAddressViewController();
        editor->setAddress(storeAddress_);
        editor->setAddressSaveCallBack(
            keep(&OtherViewController::storeAddress_, &OtherViewController::addressCallBack_));
        push(editor);
    } else if (indexPath.row == 2) {
        auto* editor = new SotreNameViewController();
        editor->setName(storeName_);
        editor->setNameSaveCallBack(
            keep(&OtherViewController::storeName_, &OtherViewController::nameCallBack_));
        push(editor);
    }
}

void OtherViewController::didClickImageAtindex(int index) {
    // A cancelled pick (a null image) or a failed upload changes nothing. Only a successful upload
    // writes its object key into slot index.
    LMImagePicker::showImagePickerFromViewController(
        this, false, true, boundTo(this, [this, index](const QImage& image) {
            if (image.isNull()) return;
            VTImageUploadTool* uploader = VTImageUploadTool::sharedInstance();
            // The upload callback is set before uploadIamge is called, so it is in place when the
            // upload reports.
            uploader->setUploadCallBack(
                boundTo(this, [this, image, index](bool ok, const QString& objectKey) {
                    if (ok) uploadImg(objectKey, image, index);
                }));
            uploader->uploadIamge(image);
        }));
}

void OtherViewController::didClickImageAtindex(int, QLabel* imageView) {
    KRPhotoBrower::showImageWithUrl(QString(), imageView);
}

void OtherViewController::didClearButtonAtindex(int index) {
    // Clearing writes an empty string, so the slot counts as unfilled and gets no base URL in
    // resetPhotoDic.
    uploadImg(QString(""), QImage(), index);
}

QJsonObject OtherViewController::cutToObjectKeys(QJsonObject photos) const {
    for (const QString& slot : kSlots) {
        if (!isFilled(photos.value(slot))) continue;
        const QString value = JsonValue::describe(photos.value(slot));
        // An empty base cuts nothing; lastIndexOf of an empty text would match at the end and
        // empty the value.
        const qsizetype at = ossBaseUrl_.isEmpty() ? -1 : value.lastIndexOf(ossBaseUrl_);
        // With base "base/", the value "base/x.jpg" becomes "x.jpg"; a value that lacks the base
        // stays as it is.
        photos.insert(slot, at < 0 ? value : value.mid(at + ossBaseUrl_.size()));
    }
    return photos;
}

void OtherViewController::uploadImg(const QString& value, const QImage&, int index) {
    // The photos shown keep their addresses until the back end took the new set.
    QJsonObject photos = cutToObjectKeys(storeImageDic_);
    // The slot key is the index as text, so index 2 writes slot "2".
    photos.insert(QString::number(index), value);
    ProfileUpdate::send(api_, "storePhoto", dictionaryToJson(photos),
                        [this, photos] { resetPhotoDic(photos); });
}

void OtherViewController::resetPhotoDic(QJsonObject photos) {
    // Puts the base back in front of each filled slot, undoing cutToObjectKeys; empty slots stay
    // empty.
    for (const QString& slot : kSlots)
        if (isFilled(photos.value(slot)))
            photos.insert(slot, ossBaseUrl_ + JsonValue::describe(photos.value(slot)));
    storeImageDic_ = photos;
    tableView_->reloadData();
    // The profile receives the full addresses as JSON, not the object keys that were saved.
    if (photoCallBack_) photoCallBack_(dictionaryToJson(storeImageDic_));
}
