/*
 * Shows the four identity fields as a table under a header notice, with a full-width submit button
 * along the bottom of the screen. Tapping a row opens the matching editor, whose save callback
 * writes the new text back into that field and reloads the table. Submitting needs a name and a
 * card number. It posts the user id with the three photo keys, and on success presents a notice
 * whose close pops the navigation stack to its root.
 */
#include "account/DetailSureViewController.h"

#include <QJsonObject>

#include "account/AccountBar.h"
#include "account/AccountList.h"
#include "account/BirthdayViewController.h"
#include "account/CDNumberViewController.h"
#include "account/RealNameViewController.h"
#include "account/SexChooseViewController.h"
#include "account/UploadSuccessViewController.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr const char* kDetailCellIdentifier = "DetailCell";
constexpr int kUploadButtonHeight = 45;
constexpr int kNoticeHeight = 90;
}  // namespace

DetailSureViewController::DetailSureViewController(QObject* parent) : RootViewController(parent) {}

void DetailSureViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, "实名认证");
    titleArray_ = {"真实姓名", "身份证号", "性别", "出生年月"};

    const int W = Screen::width();
    const int H = Screen::height();
    uploadButton_ = new QPushButton("提交审核", view());
    uploadButton_->setObjectName("uploadButton");
    // The button takes the last 45 points of the screen, and the table fills the space between the
    // navigation bar and the button; on a screen 800 high the button starts at y 755.
    uploadButton_->setGeometry(0, H - kUploadButtonHeight, W, kUploadButtonHeight);
    uploadButton_->setStyleSheet(
        QString("QPushButton { color: white; background-color: %1; border: none; }")
            .arg(look::kBrandOrange));
    connect(uploadButton_, &QPushButton::clicked, this, &DetailSureViewController::uploadMessage);
    uploadButton_->show();

    tableView_ = AccountList::greyTable(view(), "detailTable");
    AccountList::registerValueCell(tableView_, kDetailCellIdentifier, true);
    tableView_->setGeometry(0, look::kNavigationBarHeight, W,
                            H - kUploadButtonHeight - look::kNavigationBarHeight);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    tableView_->reloadData();
}

int DetailSureViewController::numberOfRowsInSection(TableView*, int) {
    return int(titleArray_.size());
}

// Row 0 is the name, 1 the card number, 2 the sex, and every other row the birth date; an empty
// field shows a placeholder, and the card number has its own "请填写".
QString DetailSureViewController::detailText(int row) const {
    switch (row) {
        case 0:
            return name_.isEmpty() ? AccountList::kUnfilled : name_;
        case 1:
            return cdNum_.isEmpty() ? QString("请填写") : cdNum_;
        case 2:
            // Sex is stored as text: "0" shows as 男, and any other non-empty value as 女.
            return sex_.isEmpty()               ? AccountList::kUnfilled
                   : sex_ == QLatin1String("0") ? "男"
                                                : "女";
        default:
            return birth_.isEmpty() ? AccountList::kUnfilled : birth_;
    }
}

TableCell* DetailSureViewController::cellForRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& indexPath) {
    // Every row uses the one registered cell identifier, so rows differ only in their title and
    // detail text.
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kDetailCellIdentifier);
    cell->textLabel()->setText(titleArray_.value(indexPath.row));
    cell->detailTextLabel()->setText(detailText(indexPath.row));
    return cell;
}

qreal DetailSureViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return look::kRowHeight;
}

qreal DetailSureViewController::heightForHeaderInSection(TableView*, int) {
    return kNoticeHeight;
}

// A new label is built on each call, as wide as the screen and as high as the header height
// returned above.
QWidget* DetailSureViewController::viewForHeaderInSection(TableView*, int) {
    auto* label = new Label("请确认以下信息是否与提供认证资料一致？");
    label->setObjectName("detailHeader");
    label->resize(Screen::width(), kNoticeHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Fonts::systemFont(look::kTitleFontSize));
    label->setStyleSheet(QString("QLabel { color: %1; background: %2; }")
                             .arg(look::kTitleText)
                             .arg(look::kPageBackground));
    return label;
}

void DetailSureViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Builds the save callback for one field through a pointer-to-member, so the four editors
    // share one body: the saved text replaces that field and the table reloads to show it.
    const auto keep = [this](QString DetailSureViewController::*field) {
        return boundTo(this, [this, field](const QString& text) {
            this->*field = text;
            tableView_->reloadData();
        });
    };
    ViewController* editor = nullptr;
    if (indexPath.row == 0) {
        auto* screen = new RealNameViewController();
        screen->setName(name_);
        screen->setNameSaveCallBack(keep(&DetailSureViewController::name_));
        editor = screen;
    } else if (indexPath.row == 1) {
        auto* screen = new CDNumberViewController();
        screen->setCDNum(cdNum_);
        screen->setNumberSaveCallBack(keep(&DetailSureViewController::cdNum_));
        editor = screen;
    } else if (indexPath.row == 2) {
        auto* screen = new SexChooseViewController();
        screen->setSexString(sex_);
        screen->setSexSaveCallBack(keep(&DetailSureViewController::sex_));
        editor = screen;
    } else {
        // Row 3, and any row past it, opens the birthday editor.
        auto* screen = new BirthdayViewController();
        screen->setCurrentBirthday(birth_);
        screen->setBirthSaveCallBack(keep(&DetailSureViewController::birth_));
        editor = screen;
    }
    setHidesBottomBarWhenPushed(true);
    pushOrDelete(editor);
}

void DetailSureViewController::uploadMessage() {
    // Only the name and card number are required; sex and birth date may stay empty, and none of
    // the four text fields is sent, only the user id and the photo keys.
    if (name_.isEmpty()) {
        HUDTool::showErrorOnTheWindow("真实姓名不能为空！", 1.0);
        return;
    }
    if (cdNum_.isEmpty()) {
        HUDTool::showErrorOnTheWindow("身份证号不能为空！", 1.0);
        return;
    }
    const qint64 userId = storedInteger(StoredKey::kUserID);
    const QJsonObject parameters{{"userId", userId},
                                 {"usrIdHandheldImg", usrIdHandheldImg_},
                                 {"usrIdBackImg", usrIdBackImg_},
                                 {"usrIdFrontImg", usrIdFrontImg_}};
    // A refusal shows also after the user left.
    api_.post("User/authentication", parameters)
        .overlay()
        .detached()
        .refusalText("提交审核失败,请重试!")
        .done([this](const QJsonObject&) { showUploadSuccess(); });
}

void DetailSureViewController::showUploadSuccess() {
    auto* notice = new UploadSuccessViewController();
    notice->setIsToShowLeft(false);
    // Closing the notice returns to the root of the navigation stack; this is skipped when the
    // screen is no longer in one.
    notice->setCloseCallBack(boundTo(this, [this] {
        if (navigationController()) navigationController()->popToRootViewController(true);
    }));
    presentViewController(notice, true);
}
