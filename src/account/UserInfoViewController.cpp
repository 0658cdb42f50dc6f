/*
 * Shows the user's profile as a grouped table driven by titleArray_. Each row's title picks its
 * value, accessory, height, decoration and editor. viewDidLoad builds the table empty;
 * loadPersonalInfo then posts for the profile, and getUserInfoFromDic fills the fields and
 * reloads. Each editor gets the current value and a callback bound to this screen that stores the
 * returned value and reloads. The head image goes through the picker, the shared uploader and a
 * profile save, and only after that save does selectImg_ take the place of the loaded image URL.
 */
#include "account/UserInfoViewController.h"

#include <QUrl>

#include "account/AccountBar.h"
#include "account/AccountList.h"
#include "account/BirthdayViewController.h"
#include "account/NameViewController.h"
#include "account/OtherViewController.h"
#include "account/ProfileUpdate.h"
#include "account/SexChooseViewController.h"
#include "account/WorkCityViewController.h"
#include "account/WorkTimeViewController.h"
#include "kits/ImageLoader.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationStack.h"
#include "platform/RoundPictureLabel.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/Role.h"
#include "services/VTImageUploadTool.h"
#include "shell/CustomNaviBar.h"
#include "shell/LMImagePicker.h"

namespace {
// One identifier, used both when the cell is registered and when it is dequeued.
constexpr const char* kInfoCellIdentifier = "InfoCell";
// Object name of every widget added to a cell per row, so that reuse can find those widgets and
// delete them.
constexpr const char* kDecoration = "infoDecoration";
// Pixel sizes. The head row is 70 high, so the 48-pixel round icon sits at y (70 - 48) / 2 = 11.
constexpr int kIconRowHeight = 70;
constexpr int kGroupGapHeight = 8;
constexpr int kIconSide = 48;
constexpr int kDotSide = 15;

// A text of the answer: null or absent becomes "".
QString shownText(const QJsonObject& dic, const char* key) {
    const QJsonValue value = dic.value(key);
    return value.isNull() || value.isUndefined() ? QString("") : JsonValue::describe(value);
}

// Maps the stored order-time code to its label. Codes other than 1, 2 and 3 give an empty text.
QString workTimeText(const QString& jobTime) {
    switch (JsonValue::integerValue(jobTime)) {
        case 1:
            return "全天随时可接";
        case 2:
            return "周末节假日可接";
        case 3:
            return "时间不定";
        default:
            return QString();
    }
}
}  // namespace

UserInfoViewController::UserInfoViewController(QObject* parent) : RootViewController(parent) {}

void UserInfoViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, "我的个人资料");

    titleArray_ = {{"头像", "姓名", "手机号", "性别", "出生年月"},
                   {"可接单时间", "可接单地点"},
                   {"其他附加信息"}};
    // Only the Master role keeps the order time and place group. For other roles "其他附加信息" becomes
    // section 1.
    if (Role::stored().kind() != Role::Master) titleArray_.removeAt(1);

    infoList_ = AccountList::greyTable(view(), "infoList");
    infoList_->setSeparatorStyle(TableView::SeparatorStyleNone);
    AccountList::registerValueCell(infoList_, kInfoCellIdentifier, false);
    infoList_->setDataSource(this);
    infoList_->setDelegate(this);
    infoList_->show();
    // The first reload shows only titles, with empty or unfilled values, until the profile answer
    // arrives.
    infoList_->reloadData();
    loadPersonalInfo();
}

void UserInfoViewController::loadPersonalInfo() {
    // The request shows an overlay while it runs, and a toast with the refusal text if it fails.
    const qint64 userId = storedInteger(StoredKey::kUserID);
    api_.post("User/GetDetailUsrMsg", QJsonObject{{"userId", userId}})
        .overlay()
        .refusalText("加载个人信息失败,请重试!")
        .refusalSeconds(HUDTool::kToastSeconds)
        .done([this](const QJsonObject& answer) {
            const QJsonValue profile = Envelope::payload(answer);
            // A payload that is not an object leaves every field as it was and does not reload.
            if (profile.isObject()) getUserInfoFromDic(profile.toObject());
        });
}

void UserInfoViewController::getUserInfoFromDic(const QJsonObject& dic) {
    icon_ = shownText(dic, "HeadPortrait");
    name_ = shownText(dic, "usrName");
    sex_ = shownText(dic, "sex");
    phone_ = shownText(dic, "mobile");
    birth_ = shownText(dic, "birth");
    jobTime_ = shownText(dic, "jdTime");
    // An absent or non-array value becomes an empty array, which the row shows as unfilled.
    jobCities_ = dic.value("userJdAddress").toArray();
    storeName_ = shownText(dic, "storeName");
    storePhoto_ = shownText(dic, "storePhoto");
    storeAddress_ = shownText(dic, "storeAddress");
    storeIndustry_ = shownText(dic, "storeIndustry");
    ossBaseUrl_ = shownText(dic, "ossBaseUrl");
    infoList_->reloadData();
}

QString UserInfoViewController::titleAt(const IndexPath& indexPath) const {
    // QList::value returns an empty default out of range, so an unknown index gives an empty title
    // instead of failing.
    return titleArray_.value(indexPath.section).value(indexPath.row);
}

// Turns a row's title into its detail text. The mobile number is shown as it is, even when empty.
// A sex of "0" shows "男", and any other non-empty sex shows "女". A filled order place shows no
// text, because decorate draws a dot for it instead.
QString UserInfoViewController::valueFor(const QString& title) const {
    const auto orUnfilled = [](const QString& text) {
        return text.isEmpty() ? AccountList::kUnfilled : text;
    };
    if (title == QStringLiteral("姓名")) return orUnfilled(name_);
    if (title == QStringLiteral("手机号")) return phone_;
    if (title == QStringLiteral("性别"))
        return sex_.isEmpty() ? AccountList::kUnfilled : sex_ == QLatin1String("0") ? "男" : "女";
    if (title == QStringLiteral("出生年月")) return orUnfilled(birth_);
    if (title == QStringLiteral("可接单时间"))
        return jobTime_.isEmpty() ? AccountList::kUnfilled : workTimeText(jobTime_);
    if (title == QStringLiteral("可接单地点"))
        return jobCities_.isEmpty() ? AccountList::kUnfilled : QString();
    // The head image row and "其他附加信息" have no detail text.
    return QString();
}

int UserInfoViewController::numberOfSectionsInTableView(TableView*) {
    return int(titleArray_.size());
}

int UserInfoViewController::numberOfRowsInSection(TableView*, int section) {
    return int(titleArray_.value(section).size());
}

TableCell* UserInfoViewController::cellForRowAtIndexPath(TableView* tableView,
                                                         const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kInfoCellIdentifier);
    // What the cell showed for another row goes.
    for (QWidget* old : cell->contentView()->findChildren<QWidget*>(kDecoration)) delete old;
    const QString title = titleAt(indexPath);
    cell->textLabel()->setText(title);
    cell->detailTextLabel()->setText(valueFor(title));
    cell->setAccessoryType(title == QStringLiteral("手机号")
                               ? TableCell::AccessoryNone
                               : TableCell::AccessoryDisclosureIndicator);
    // Lines and decorations are placed from the row's own height. For the head row (70), the
    // separator sits at y 69.
    const int height = int(heightForRowAtIndexPath(tableView, indexPath));
    // The last row of each section gets no line; the 8-pixel section gap sets the groups apart.
    if (indexPath.row < numberOfRowsInSection(tableView, indexPath.section) - 1) {
        auto* line = new QWidget(cell->contentView());
        line->setObjectName(kDecoration);
        line->setGeometry(15, height - 1, Screen::width() - 15, 1);
        line->setAttribute(Qt::WA_StyledBackground);
        line->setStyleSheet(QString("background-color: %1;").arg(look::kCellSeparator));
        line->show();
    }
    decorate(cell, title, height);
    return cell;
}

void UserInfoViewController::decorate(TableCell* cell, const QString& title, int rowHeight) {
    // The right edge of the content: the disclosure indicator's room is left free.
    const int contentRight = Screen::width() - 33;
    // With a screen 375 wide, contentRight is 342, so the icon sits at x 342 - 10 - 48 = 284.
    if (title == QStringLiteral("头像")) {
        auto* iconView = new RoundPictureLabel(cell->contentView());
        iconView->setObjectName(kDecoration);
        iconView->setGeometry(contentRight - 10 - kIconSide, (rowHeight - kIconSide) / 2, kIconSide,
                              kIconSide);
        iconView->setScaledContents(true);
        iconView->setFill(QColor(look::kBrandOrange));
        const QPixmap placeholder = AppImages::imageNamed("touxiang");
        // Order of sources: first the image just uploaded and saved, then the loaded URL with the
        // placeholder shown while it loads, then the placeholder alone.
        if (!selectImg_.isNull())
            iconView->setPixmap(QPixmap::fromImage(selectImg_));
        else if (!icon_.isEmpty())
            ImageLoader::shared().setImage(iconView, QUrl(icon_), placeholder);
        else
            iconView->setPixmap(placeholder);
        iconView->show();
        // Each build of the head row replaces this pointer. The QPointer clears when reuse deletes
        // the icon.
        iconImgView_ = iconView;
    } else if (title == QStringLiteral("可接单地点") && !jobCities_.isEmpty()) {
        auto* dot = new Label(cell->contentView());
        dot->setObjectName(kDecoration);
        dot->setGeometry(contentRight - 8 - kDotSide, (rowHeight - kDotSide) / 2, kDotSide,
                         kDotSide);
        dot->setAlignment(Qt::AlignCenter);
        dot->setPixmap(AppImages::imageNamed("dot"));
        dot->show();
    }
}

qreal UserInfoViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return titleAt(indexPath) == QStringLiteral("头像") ? kIconRowHeight : look::kRowHeight;
}

qreal UserInfoViewController::heightForHeaderInSection(TableView*, int section) {
    // No gap above the first group; every later group gets 8 pixels.
    return section == 0 ? 0 : kGroupGapHeight;
}

// No header view is returned; only the gap height from heightForHeaderInSection applies.
QWidget* UserInfoViewController::viewForHeaderInSection(TableView*, int) {
    return nullptr;
}

void UserInfoViewController::push(ViewController* screen) {
    // Set on this screen before each push, for every editor opened from the profile.
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(screen);
}

void UserInfoViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                     const IndexPath& indexPath) {
    // The row's highlight is removed with animation before the row's editor opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QString title = titleAt(indexPath);
    if (title == QStringLiteral("头像")) {
        changeHeadImage();
    } else if (title == QStringLiteral("姓名")) {
        auto* editor = new NameViewController();
        editor->setName(name_);
        editor->setNameSaveCallBack(boundTo(this, [this](const QString& text) {
            name_ = text;
            infoList_->reloadData();
        }));
        push(editor);
    } else if (title == QStringLiteral("性别")) {
        auto* editor = new SexChooseViewController();
        editor->setSexString(sex_);
        editor->setSexSaveCallBack(boundTo(this, [this](const QString& text) {
            sex_ = text;
            infoList_->reloadData();
        }));
        push(editor);
    } else if (title == QStringLiteral("出生年月")) {
        auto* editor = new BirthdayViewController();
        editor->setCurrentBirthday(birth_);
        editor->setBirthSaveCallBack(boundTo(this, [this](const QString& text) {
            birth_ = text;
            infoList_->reloadData();
        }));
        push(editor);
    } else if (title == QStringLiteral("可接单时间")) {
        auto* editor = new WorkTimeViewController();
        // The editor takes the order time as its numeric code, not as the label shown in the row.
        editor->setWorkTimeType(JsonValue::integerValue(jobTime_));
        editor->setJbTimeSaveCallBack(boundTo(this, [this](const QString& text) {
            jobTime_ = text;
            infoList_->reloadData();
        }));
        push(editor);
    } else if (title == QStringLiteral("可接单地点")) {
        // The city editor receives the whole chosen array and hands back the new array, not a
        // text.
        auto* editor = new WorkCityViewController();
        editor->setCityArray(jobCities_);
        editor->setJbCitiesSaveCallBack(boundTo(this, [this](const QJsonArray& cities) {
            jobCities_ = cities;
            infoList_->reloadData();
        }));
        push(editor);
    } else if (title == QStringLiteral("其他附加信息")) {
        jumpIntoOthherContoller();
    }
}

// Opens the store-information screen with the store fields and their OSS base URL.
void UserInfoViewController::jumpIntoOthherContoller() {
    auto* other = new OtherViewController();
    other->setStoreName(storeName_);
    other->setStoreAddress(storeAddress_);
    other->setStoreIndustry(storeIndustry_);
    other->setStorePhoto(storePhoto_);
    other->setOssBaseUrl(ossBaseUrl_);
    // These callbacks only store the new values; no row here shows store fields, so nothing is
    // reloaded.
    other->setAddressCallBack(boundTo(this, [this](const QString& text) { storeAddress_ = text; }));
    other->setInsCallBack(boundTo(this, [this](const QString& text) { storeIndustry_ = text; }));
    other->setPhotoCallBack(boundTo(this, [this](const QString& text) { storePhoto_ = text; }));
    other->setNameCallBack(boundTo(this, [this](const QString& text) { storeName_ = text; }));
    push(other);
}

void UserInfoViewController::changeHeadImage() {
    LMImagePicker::showImagePickerFromViewController(
        this, true, true, boundTo(this, [this](const QImage& image) {
            // A null image does nothing.
            if (image.isNull()) return;
            // The upload callback is set on the shared uploader before each upload, so the result
            // of this pick reaches this screen.
            VTImageUploadTool* uploader = VTImageUploadTool::sharedInstance();
            // Shown only once it is uploaded and saved.
            uploader->setUploadCallBack(
                boundTo(this, [this, image](bool ok, const QString& objectKey) {
                    // A profile the user went back from saves nothing.
                    if (!ok || !isOnNavigationStack(this)) return;
                    // The image waits in pendingHead_ until the profile save answers.
                    pendingHead_ = image;
                    saveHeadPortrait(objectKey);
                }));
            uploader->uploadIamge(image);
        }));
}

void UserInfoViewController::saveHeadPortrait(const QString& objectKey) {
    // Only on a successful save does the picked image become selectImg_; the reload then shows it
    // in the head row.
    ProfileUpdate::send(api_, "HeadPortrait", objectKey, [this] {
        selectImg_ = pendingHead_;
        infoList_->reloadData();
    });
}
