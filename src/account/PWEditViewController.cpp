/*
 * Builds the change-password screen as a table with an old-password row and a new-password row,
 * and a "确定" footer button. Each cell hands its text field to the controller when the cell is
 * made, so the button reads the fields the table produced last. A tap requires a non-empty old
 * password and a new one that passes PasswordCheckTool, then posts both as MD5 digests. On
 * acceptance the new digest is stored for the automatic sign-in even if the screen has gone; while
 * the screen lives, a success notice is presented, and closing it pops this screen.
 */
#include "account/PWEditViewController.h"

#include <QJsonObject>

#include "account/AccountBar.h"
#include "account/AccountList.h"
#include "account/FooterButton.h"
#include "account/PWEditCell.h"
#include "account/PWEditSuccessViewController.h"
#include "account/PasswordCheckTool.h"
#include "platform/BoundTo.h"
#include "platform/CredentialStore.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/StringMD5.h"
#include "services/VTNetworkingTool.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr const char* kPasswordCellIdentifier = "PWEditCell";
constexpr int kSaveFooterHeight = 160;
}  // namespace

PWEditViewController::PWEditViewController(QObject* parent) : RootViewController(parent) {}

void PWEditViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    // The row count comes from this list, so the table has two rows: row 0 is the old password and
    // every other row is the new one.
    titleArray_ = {"旧密码", "新密码"};
    AccountBar::creatWithBack(this, "修改密码");

    tableView_ = AccountList::greyTable(view(), "pwEditTable");
    tableView_->registerClass<PWEditCell>(kPasswordCellIdentifier);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    // The navigation bar was made before the table, so it is raised again to stay above it.
    customNavBar()->raise();
    tableView_->reloadData();
}

int PWEditViewController::numberOfRowsInSection(TableView*, int) {
    return int(titleArray_.size());
}

TableCell* PWEditViewController::cellForRowAtIndexPath(TableView* tableView,
                                                       const IndexPath& indexPath) {
    auto* cell = static_cast<PWEditCell*>(
        tableView->dequeueReusableCellWithIdentifier(kPasswordCellIdentifier));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    // The field pointers are overwritten each time a row is dequeued. Only the old-password field
    // is set to masked echo here; the new field keeps whatever echo mode its cell gives it.
    if (indexPath.row == 0) {
        cell->setPasswordType(0);
        oldTextFild_ = cell->pwTextField();
        oldTextFild_->setEchoMode(QLineEdit::Password);
    } else {
        cell->setPasswordType(1);
        newTextField_ = cell->pwTextField();
    }
    return cell;
}

qreal PWEditViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return look::kRowHeight;
}

qreal PWEditViewController::heightForFooterInSection(TableView*, int) {
    return kSaveFooterHeight;
}

QWidget* PWEditViewController::viewForFooterInSection(TableView*, int) {
    // The button is made once and reused; each footer request only wraps it again at the footer's
    // height.
    if (!sureButton_) {
        sureButton_ = footerButton::make("确定", "sureButton");
        connect(sureButton_, &QPushButton::clicked, this, &PWEditViewController::surebuttonClick);
    }
    return footerButton::footerHolding(sureButton_, kSaveFooterHeight);
}

void PWEditViewController::surebuttonClick() {
    // A field that no longer exists reads as empty, so a missing old field ends in the "旧密码不能为空"
    // toast.
    const QString oldPassword = oldTextFild_ ? oldTextFild_->text() : QString();
    const QString newPassword = newTextField_ ? newTextField_->text() : QString();
    if (oldPassword.isEmpty()) {
        HUDTool::showErrorOnTheWindow("旧密码不能为空", HUDTool::kToastSeconds);
        return;
    }
    // The check calls back before it returns, so the flag is set by the time it is read below. For
    // example, a new password "abc" shows "密码长度为6~12位" and nothing is sent.
    bool accepted = false;
    PasswordCheckTool::checkPasswordIsRight(newPassword, [&](const QString& message, bool isRight) {
        accepted = isRight;
        if (!isRight) HUDTool::showErrorOnTheWindow(message, HUDTool::kToastSeconds);
    });
    if (accepted) resetPassword(oldPassword, newPassword);
}

void PWEditViewController::resetPassword(const QString& oldPassWord, const QString& newPassWord) {
    // Only the digests go into the request body; the plain passwords are not sent.
    const QString oldDigest = stringMD5::md5StringWithString(oldPassWord);
    const QString newDigest = stringMD5::md5StringWithString(newPassWord);
    // The user id is read from storage on every send, which replaces any value set through
    // setUserID.
    userID_ = storedText(StoredKey::kUserID);
    const QJsonObject parameters{{"userId", JsonValue::integerValue(userID_)},
                                 {"passWord", oldDigest},
                                 {"newPassword", newDigest}};
    netWorkingTool_ = VTNetworkingTool::sharedInstance();
    // The change is kept also when the user left before the answer came.
    api_.post("User/changePassword", parameters)
        .overlay()
        .detached()
        .refusalSeconds(HUDTool::kToastSeconds)
        .doneEvenIfGone([newDigest](const QJsonObject&) {
            // The automatic sign-in uses the new password from now on.
            CredentialStore::setPasswordDigest(newDigest);
        })
        .done([this](const QJsonObject&) {
            // The close block is set after presenting. While a navigation controller exists, it
            // pops this password screen from it.
            auto* notice = new PWEditSuccessViewController();
            presentViewController(notice, true);
            notice->setCloseCallBack(boundTo(this, [this] {
                if (NavigationController* navigation = navigationController())
                    navigation->popViewController(true);
            }));
        });
}
