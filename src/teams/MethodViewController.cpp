/*
 * Drives the member invitation table. Each row tap resolves to a channel id and runs a chain that
 * fills two caches only when they are empty: the channel's share record in shareInfoDics_ and the
 * short parameter in shortParam_. shareTeamTo then builds the link and either shares or pushes a
 * screen. Each fetch moves on only from its success callback, so a repeat tap on a fully cached
 * channel makes no request at all.
 */
#include "teams/MethodViewController.h"

#include <QLabel>

#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/OtherCell.h"
#include "shell/CustomNaviBar.h"
#include "teams/InvitationShare.h"
#include "teams/MobileViewController.h"
#include "teams/QRCodeViewController.h"

namespace {
const QString kMethodCellIdentifier = QStringLiteral("otherCell");
// The row order must match titleArray_: row 0 is the address book, then WeChat, QQ and QR code.
// The ids are the InvitationShare channel codes written as text.
const QStringList kInviteChannelIds{"100905", "100901", "100903", "100906"};
constexpr int kMethodRowHeight = 60;
constexpr int kMethodGap = 10;
}  // namespace

void MethodViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->titleLabel()->setText(QStringLiteral("成员邀请"));
    titleArray_ = {"手机通讯录邀请", "微信邀请", "QQ邀请", "二维码扫描邀请"};
    imgArray_ = {"invite_phone", "invite_weixin", "invite_qq", "invite_ma"};

    tableView_ = new TableView(TableView::StylePlain, view());
    tableView_->setObjectName("methodTable");
    tableView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                            Screen::height() - look::kNavigationBarHeight);
    tableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    tableView_->setTableFooterView(new QWidget());
    tableView_->registerCell(kMethodCellIdentifier, [](const QString& id) {
        return new OtherCell(TableCell::StyleValue1, id);
    });
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
}

int MethodViewController::numberOfRowsInSection(TableView*, int) {
    return int(titleArray_.size());
}

qreal MethodViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kMethodRowHeight;
}

qreal MethodViewController::heightForHeaderInSection(TableView*, int) {
    return kMethodGap;
}

TableCell* MethodViewController::cellForRowAtIndexPath(TableView* tableView,
                                                       const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kMethodCellIdentifier);
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->setAccessoryType(TableCell::AccessoryDisclosureIndicator);
    // value returns empty text for a row past the lists, so a stray row gets no title and no
    // image.
    cell->textLabel()->setText(titleArray_.value(indexPath.row));
    cell->textLabel()->setStyleSheet(
        QString("color: %1; background: transparent;").arg(look::kDarkText));
    cell->imageView()->setPixmap(AppImages::imageNamed(imgArray_.value(indexPath.row)));
    cell->imageView()->setScaledContents(true);
    return cell;
}

void MethodViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= kInviteChannelIds.size()) return;
    isHaveShareInfoForTpye(kInviteChannelIds.at(indexPath.row));
}

void MethodViewController::isHaveShareInfoForTpye(const QString& channel) {
    if (shareInfoDics_.contains(channel))
        checkShortParam(channel);
    else
        getShareMessageWithShareType(channel);
}

void MethodViewController::connectionFailed() {
    HUDTool::showErrorOnTheWindow(QStringLiteral("连接错误，请检查网络后重试"), 1.0);
}

void MethodViewController::getShareMessageWithShareType(const QString& channel) {
    // Asks for all records at once (no "type"), so one answer can fill every channel's cache.
    api_.post("MobileBusi/GetShareInfoResponse", {{"kind", 0}})
        .overlay()
        .done([this, channel](const QJsonObject& answer) {
            const QJsonValue list = Envelope::payload(answer);
            // A payload that is not an array ends the tap silently and caches nothing.
            if (!list.isArray()) return;
            shareInfos_ = list.toArray();
            saveShareInfoForType(shareInfos_);
            // This runs even when the answer held no record for this channel; shareTeamTo then
            // finds no linkUrl and shows "分享失败".
            checkShortParam(channel);
        })
        .fail([] { connectionFailed(); });
}

void MethodViewController::saveShareInfoForType(const QJsonArray& shareInfos) {
    for (const auto& entry : shareInfos) {
        if (!entry.isObject()) continue;
        // describe gives the type as text, so a numeric type matches the ids kept as text; a later
        // duplicate of a type overwrites the earlier one in the hash.
        const QString type = JsonValue::describe(entry.toObject().value("type"));
        if (kInviteChannelIds.contains(type)) shareInfoDics_.insert(type, entry.toObject());
    }
}

void MethodViewController::checkShortParam(const QString& channel) {
    // Only a non-empty parameter counts as cached, so an empty answer is asked for again on the
    // next tap.
    if (!shortParam_.isEmpty())
        shareTeamTo(channel);
    else
        getShortParam(channel);
}

void MethodViewController::getShortParam(const QString& channel) {
    // Unlike the registration screen, the values here go as strings, isTeam is "0", and a name
    // field is added.
    const QJsonObject data{{"invitecode", storedText(StoredKey::kUserID)},
                           {"compId", teamID_},
                           {"isUrl", "1"},
                           {"isTeam", "0"},
                           {"isSec", "0"},
                           {"name", QString::fromLatin1(kDisplayName)}};
    api_.post("Frame/getShortParam", {{"data", InvitationShare::dictionaryToJson(data)}})
        .overlay()
        .done([this, channel](const QJsonObject& answer) {
            shortParam_ = InvitationShare::shortParamOf(Envelope::payload(answer));
            shareTeamTo(channel);
        })
        .fail([] { connectionFailed(); });
}

void MethodViewController::shareTeamTo(const QString& channel) {
    const QJsonObject record = shareInfoDics_.value(channel);
    // A channel with no kept record gives an empty linkUrl and so an empty link.
    const QString link = InvitationShare::linkWith(record.value("linkUrl").toString(), shortParam_);
    if (link.isEmpty()) {
        // No record for the channel: nothing to share.
        HUDTool::showErrorOnTheWindow(QStringLiteral("分享失败"), 1.0);
        return;
    }
    const QString content = record.value("content").toString();
    // toInt turns these ids into kWeChat or kQQ, which shareWebPage uses to pick the platform.
    if (channel == "100901" || channel == "100903") {
        // Only $linkUrl$ is filled in the content here, and the address-book path passes the
        // content unfilled.
        const QString title = InvitationShare::filled(
            record.value("title").toString(),
            {{"$COMP$", teamName_}, {"$USER$", storedText(StoredKey::kUserName)}});
        InvitationShare::shareWebPage(channel.toInt(), title,
                                      InvitationShare::filled(content, {{"$linkUrl$", link}}),
                                      record.value("iconUrl").toString(), link);
    } else if (channel == "100905") {
        auto* mobile = new MobileViewController();
        mobile->setInviteCode(inviteCode_);
        mobile->setTeamID(teamID_);
        mobile->setTargetURL(link);
        mobile->setMsgContent(content);
        pushOrDelete(mobile, OnlyFromTop | HidingTabBar);
    } else {
        auto* code = new QRCodeViewController();
        code->setUrlStr(link);
        code->setTeamID(teamID_);
        pushOrDelete(code, OnlyFromTop | HidingTabBar);
    }
}
