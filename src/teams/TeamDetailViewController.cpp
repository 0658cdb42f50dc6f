/*
 * Shows one team's page. viewDidLoad asks "Comp/getCompInfo", showTeam reads the answer once into
 * models and lists, and creatTableView then builds a five-section table with a footer. The footer
 * holds a leave button for members, or a join button and condition for others. Joining and leaving
 * each go alert, then a request guarded by busy_, then an answer. Part of the answer runs even
 * after the page is gone (the message and detailCallBack_). The rest (handleJoin, handleExit)
 * updates this page's state and footer.
 */
#include "teams/TeamDetailViewController.h"

#include <QJsonArray>
#include <QPushButton>

#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/WrappingLabel.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"
#include "teams/AreaCell.h"
#include "teams/CoverCityViewController.h"
#include "teams/GoodAtCell.h"
#include "teams/MembersCell.h"
#include "teams/MethodViewController.h"
#include "teams/MissionCountCell.h"
#include "teams/TeamBaseInfoCell.h"
#include "teams/TeamIds.h"
#include "teams/TeamMemeberViewController.h"

namespace {
// The order gives the section indexes. The row-height and cell switches treat any section past
// GoodAtSection as the area section.
enum Section { HeaderSection, MissionSection, MemberSection, GoodAtSection, AreaSection };

// This text replaces the join condition once an application is pending, whether that is known from
// the server's insideType or from a join just accepted.
const char* const kAppliedText = "您已提交申请，等待对方确认";
constexpr int kTeamFooterHeight = 120;
constexpr int kTeamSectionGap = 8;

// Returns one condition text for each join type 1 to 3, and an empty text for any other value.
QString joinCondition(qint64 joinType) {
    switch (joinType) {
        case 1:
            return QStringLiteral("加入条件：允许任何人加入");
        case 2:
            return QStringLiteral("加入条件：需要验证后加入");
        case 3:
            return QStringLiteral("加入条件：只允许邀请加入");
        default:
            return {};
    }
}

// The result code that a join or leave answer carries.
QString resultOf(const QJsonObject& answer) {
    // The payload is turned into text so that a number 1 and a text "1" compare the same.
    return JsonValue::describe(Envelope::payload(answer));
}

// What a join answer tells the user, also when the page went before it came: nothing for an
// application that was taken.
QString joinToast(const QString& result, qint64 joinType) {
    // A "1" is announced only for a direct join (type 1). An accepted application is shown by the
    // footer instead.
    if (result == QStringLiteral("1"))
        return joinType == 1 ? QStringLiteral("加入成功") : QString();
    if (result == QStringLiteral("2")) return QStringLiteral("您已提交申请，请勿重复操作");
    // Any result other than "1" or "2" is shown as an error text.
    return QStringLiteral("系统异常，请重试");
}

// What a leave answer tells the user, also when the page went before it came; the creator and
// the member of one team only are warned by the page itself.
QString exitToast(const QString& result) {
    if (result == QStringLiteral("1")) return QStringLiteral("退出成功");
    // For "2" and "3" the page's own warning dialogs speak, so no toast is given.
    if (result == QStringLiteral("2") || result == QStringLiteral("3")) return {};
    return QStringLiteral("退出失败，请重试！");
}

void toastUnlessEmpty(const QString& text) {
    // Every nonempty text, including a success text, goes through the same error toast for 1.0.
    if (!text.isEmpty()) HUDTool::showErrorOnTheWindow(text, 1.0);
}

void styleButton(QPushButton* button, const char* hex) {
    button->setFont(Fonts::systemFont(look::kLargeFontSize));
    button->setStyleSheet(look::filledButtonStyle(hex));
}
}  // namespace

void TeamDetailViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    creatCustomNaviBar();
    // Names come from outside: never read as markup.
    customNavBar()->titleLabel()->setText(teamName_);
    // The back button pops only when a navigation controller holds the page.
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    // Only members of a team with a valid id get the add button, which opens the invite page.
    if (isInTeam_ && teamIds::isId(teamID_))
        customNavBar()->creatAddButtonWithBlock(boundTo(this, [this] { addMember(); }));
    requetTeamDetail();
}

QJsonObject TeamDetailViewController::teamParameters() const {
    // The team id travels as an integer parsed from the id text, with the signed-in user's id
    // beside it.
    return {{"compId", JsonValue::integerValue(teamID_)},
            {"userId", storedInteger(StoredKey::kUserID)}};
}

void TeamDetailViewController::requetTeamDetail() {
    // Without a valid id no request is made and the page never gets its table.
    if (!teamIds::isId(teamID_)) return;
    api_.post("Comp/getCompInfo", teamParameters())
        .overlay()
        .done(
            [this](const QJsonObject& answer) { showTeam(Envelope::payload(answer).toObject()); });
}

void TeamDetailViewController::showTeam(const QJsonObject& team) {
    // The team is shown once; a second answer changes nothing.
    if (tableView_) return;
    // The model is reset before filling, so keys missing from the answer leave members at their
    // defaults.
    baseInfoModel_ = TeamBaseInfoModel();
    baseInfoModel_.setValuesForKeysWithDictionary(team);
    // isCer_ from the opener is applied first, and it is only raised below, never lowered.
    baseInfoModel_.isCer = isCer_;
    // The id is the page's own, not one read from the answer.
    baseInfoModel_.compID = teamID_;
    missionModel_ = TeamMissionModel::teamMissionModelWithDictionary(team);
    const QJsonValue code = team.value("inviteCode");
    // An invite code is accepted as a text or a number. Anything else, such as null or missing,
    // leaves it empty.
    inviteCode_ = code.isString() || code.isDouble() ? JsonValue::describe(code) : QString();
    // The certification check looks for the character '3' anywhere in the type's text, so "3" and
    // "13" both count.
    if (JsonValue::describe(team.value("type")).contains('3')) {
        isCer_ = true;
        baseInfoModel_.isCer = true;
    }
    userCount_ = JsonValue::describe(team.value("userCount"));
    for (const auto& good : team.value("goodatList").toArray())
        if (good.isObject())
            goodAtArray_.append(TeamGoodAtModel::goodAtModelWithDictionary(good.toObject()));
    const QJsonValue join = team.value("joinType");
    // A null join type is treated as 2, and joinStr_ is not touched in that case.
    if (join.isNull()) {
        joinType_ = 2;
    } else {
        joinType_ = JsonValue::integerValue(join);
        joinStr_ = joinCondition(joinType_);
    }
    insideType_ = JsonValue::describe(team.value("insideType"));
    // Running after the join type is read lets a pending application (insideType "2") win: the
    // footer then shows a disabled applied button.
    if (insideType_ == QStringLiteral("2")) {
        joinType_ = 3;
        joinStr_ = QString::fromUtf8(kAppliedText);
    }
    // The lists are appended to without being cleared, which is sound only because the guard above
    // lets this run once.
    for (const auto& member : team.value("userList").toArray())
        if (member.isObject())
            teamMemberArray_.append(TeamMemberModel::memberModelWithDictionary(member.toObject()));
    for (const auto& city : team.value("cityList").toArray())
        if (city.isString()) areaArray_.append(city.toString());
    creatTableView();
}

void TeamDetailViewController::creatTableView() {
    if (tableView_) return;
    tableView_ = new TableView(TableView::StylePlain, view());
    tableView_->setObjectName("teamDetailTable");
    tableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    tableView_->setSeparatorStyle(TableView::SeparatorStyleNone);
    tableView_->setTableFooterView(new QWidget());
    tableView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                            Screen::height() - look::kNavigationBarHeight);
    // These identifiers must match the strings cellForRowAtIndexPath dequeues and static_casts.
    tableView_->registerClass<TeamBaseInfoCell>("TeamBaseInfoCell");
    tableView_->registerClass<MissionCountCell>("MissionCell");
    tableView_->registerClass<MembersCell>("memberCell");
    tableView_->registerClass<GoodAtCell>("goodAtCell");
    tableView_->registerClass<AreaCell>("areaCell");
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    // The footer depends on fields set by showTeam, so it is built last.
    creatFooterView();
}

void TeamDetailViewController::creatFooterView() {
    // Pages opened from an order detail get no footer.
    if (isFromOrderDetail_ || !tableView_) return;
    const int w = Screen::width();
    auto* footer = new QWidget();
    footer->setObjectName("teamFooter");
    footer->resize(w, kTeamFooterHeight);
    auto* button = new QPushButton(footer);
    button->setGeometry(15, 36, w - 30, 48);
    // Members get the leave button, and joinLabel_ is cleared because no condition label exists.
    if (isInTeam_) {
        button->setObjectName("leaveButton");
        button->setText(QStringLiteral("退出团队"));
        styleButton(button, "#FF2424");
        connect(button, &QPushButton::clicked, this, [this] { leaveTeam(); });
        joinLabel_ = nullptr;
    } else {
        auto* label = new Label(joinStr_, footer);
        label->setObjectName("joinLabel");
        label->setGeometry(0, 8, w, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::systemFont(look::kCaptionFontSize));
        label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kGreyText));
        joinLabel_ = label;
        button->setObjectName("joinButton");
        button->setText(insideType_ == QStringLiteral("2") ? QStringLiteral("已申请")
                                                           : QStringLiteral("申请加入"));
        // Type 3 means invitation only, or an application already pending. The button is then
        // greyed out and left unconnected, so a tap does nothing.
        if (joinType_ == 3) {
            styleButton(button, look::kDisabledButton);
            button->setEnabled(false);
        } else {
            styleButton(button, look::kBrandOrange);
            connect(button, &QPushButton::clicked, this, [this] { joinTeam(); });
        }
    }
    footerButton_ = button;
    // Each call builds a new footer and sets it on the table, which is how handleJoin swaps in the
    // leave button or the applied state.
    tableView_->setTableFooterView(footer);
}

void TeamDetailViewController::changeFooterView() {
    // Only the pending-application state needs a new footer. handleJoin sets joinType_ to 3 just
    // before calling here.
    if (joinType_ == 3) creatFooterView();
}

int TeamDetailViewController::headerHeightForName(const QString& name) {
    // Uses the same font and width as TeamBaseInfoCell::nameHeight. A name measuring more than 30
    // is taken as more than one line, so the row grows from 155 to 170.
    const int height = WrappingLabel::heightForText(
        name, Fonts::systemFont(look::kHeadlineFontSize), Screen::width() - 98);
    return height > 30 ? 170 : 155;
}

int TeamDetailViewController::numberOfSectionsInTableView(TableView*) {
    return kSectionCount;
}

int TeamDetailViewController::numberOfRowsInSection(TableView*, int) {
    return 1;
}

qreal TeamDetailViewController::heightForHeaderInSection(TableView*, int) {
    // Every section is preceded by an 8-high gap.
    return kTeamSectionGap;
}

QWidget* TeamDetailViewController::viewForHeaderInSection(TableView*, int) {
    // A new gap widget is made on each call, painted in the page background colour.
    auto* header = new QWidget();
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QString("background: %1;").arg(look::kPageBackground));
    header->resize(Screen::width(), kTeamSectionGap);
    return header;
}

qreal TeamDetailViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    switch (indexPath.section) {
        case HeaderSection:
            return headerHeightForName(baseInfoModel_.compName);
        case MissionSection:
            return 65;
        case MemberSection:
            return 140;
        case GoodAtSection:
            // The specialities row grows with the number of specialities.
            return GoodAtCell::heightForCount(goodAtArray_.size());
        default:
            return 100;
    }
}

TableCell* TeamDetailViewController::cellForRowAtIndexPath(TableView* tableView,
                                                           const IndexPath& indexPath) {
    TableCell* cell = nullptr;
    switch (indexPath.section) {
        case HeaderSection: {
            // cellWithTableView already turns off the selection style, and the line below repeats
            // it for every section.
            auto* header = TeamBaseInfoCell::cellWithTableView(tableView);
            header->setInfoModel(baseInfoModel_);
            cell = header;
            break;
        }
        case MissionSection: {
            auto* counters = static_cast<MissionCountCell*>(
                tableView->dequeueReusableCellWithIdentifier("MissionCell"));
            counters->setDataModel(missionModel_);
            cell = counters;
            break;
        }
        case MemberSection: {
            auto* members = static_cast<MembersCell*>(
                tableView->dequeueReusableCellWithIdentifier("memberCell"));
            members->setMemebersArray(teamMemberArray_);
            // The member count comes from the answer's userCount, not from the length of the
            // member list.
            members->memberCountLabel()->setText(userCount_ + QStringLiteral("人"));
            cell = members;
            break;
        }
        case GoodAtSection: {
            auto* goods = static_cast<GoodAtCell*>(
                tableView->dequeueReusableCellWithIdentifier("goodAtCell"));
            goods->setGoodsArray(goodAtArray_);
            cell = goods;
            break;
        }
        default: {
            auto* areas =
                static_cast<AreaCell*>(tableView->dequeueReusableCellWithIdentifier("areaCell"));
            areas->setAreaArray(areaArray_);
            cell = areas;
            break;
        }
    }
    // Every section returns a cell from its case, so cell is never null here.
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    return cell;
}

void TeamDetailViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // The member list opens whether or not the user belongs to the team, and it gets the team's
    // membership flag and invite code.
    if (indexPath.section == MemberSection) {
        auto* members = new TeamMemeberViewController();
        members->setIsInTeam(isInTeam_);
        members->setTeamID(teamID_);
        members->setTeamName(teamName_);
        members->setInviteCode(inviteCode_);
        pushOrDelete(members, OnlyFromTop | HidingTabBar);
    } else if (indexPath.section == AreaSection && !areaArray_.isEmpty()) {
        auto* cities = new CoverCityViewController();
        cities->setCoverCities(areaArray_);
        pushOrDelete(cities, OnlyFromTop | HidingTabBar);
    }
}

void TeamDetailViewController::addMember() {
    // The invite page gets the team's id, name and invite code.
    auto* invite = new MethodViewController();
    invite->setTeamID(teamID_);
    invite->setInviteCode(inviteCode_);
    invite->setTeamName(teamName_);
    pushOrDelete(invite, OnlyFromTop | HidingTabBar);
}

void TeamDetailViewController::joinTeam() {
    // While a join or leave request is running, the alert is not even offered.
    if (busy_) return;
    // Type 1 joins at once, while any other type sends an application. The alert text and button
    // name follow that choice.
    const bool direct = joinType_ == 1;
    auto* alert = new VTAlertView(
        QStringLiteral("加入团队提醒"),
        direct ? QStringLiteral("您是否要加入该团队?")
               : QStringLiteral("您是否提交申请加入该团队?"),
        1, 2, view(),
        {direct ? QStringLiteral("加入") : QStringLiteral("申请加入"), QStringLiteral("点错了")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kLightGreyText), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        // Button 0 confirms, and button 1 closes the alert without doing anything.
        if (index == 0) joinTheTeam();
    }));
}

void TeamDetailViewController::joinTheTeam() {
    // busy_ is checked again here because the alert may have been confirmed after another request
    // started.
    if (busy_ || !teamIds::isId(teamID_)) return;
    busy_ = true;
    QJsonObject parameters = teamParameters();
    // The join type is sent with the request, so the server learns whether this is a join or an
    // application.
    parameters.insert("type", joinType_);
    parameters.insert("mobile", storedText(StoredKey::kUserAccount));
    // The answer is told, and a join or an application taken is told to the opener (whose list
    // has changed), also after the page went; the page's own changes are left then.
    api_.post("Comp/joinComp", parameters)
        .detached()
        .overlay()
        .doneEvenIfGone(
            [joinType = joinType_, changed = detailCallBack_](const QJsonObject& answer) {
                const QString result = resultOf(answer);
                toastUnlessEmpty(joinToast(result, joinType));
                if (result == QStringLiteral("1") && changed) changed();
            })
        .done([this](const QJsonObject& answer) {
            // Every outcome, done, refused or failed, clears busy_, so the buttons work again
            // after any answer.
            busy_ = false;
            handleJoin(answer);
        })
        .refused([this](const QJsonObject&) { busy_ = false; })
        .fail([this] { busy_ = false; });
}

void TeamDetailViewController::handleJoin(const QJsonObject& answer) {
    if (resultOf(answer) == QStringLiteral("1")) {
        // After a direct join the user is a member: isInTeam_ turns on and the footer is rebuilt
        // with the leave button.
        if (joinType_ == 1) {
            isInTeam_ = true;
            // A member is offered the leave button from now on.
            creatFooterView();
        } else {
            // An accepted application moves the page into the pending state, and changeFooterView
            // then shows the disabled applied button. Results other than "1" leave the page
            // unchanged.
            joinType_ = 3;
            joinStr_ = QString::fromUtf8(kAppliedText);
            insideType_ = QStringLiteral("2");
            changeFooterView();
        }
    }
}

void TeamDetailViewController::leaveTeam() {
    if (busy_) return;
    auto* alert = new VTAlertView(
        QStringLiteral("退出团队提醒"),
        QStringLiteral(
            "如果您退出团队，将不能接受来自该团队的任务，将会受到损失。\n是否要退出团队?"),
        1, 2, view(), {QStringLiteral("我要退出"), QStringLiteral("点错了")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kBrandOrange), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kLightGreyText), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        // Button 0 confirms the leave, and button 1 cancels it.
        if (index == 0) exitTheTeam();
    }));
}

void TeamDetailViewController::exitTheTeam() {
    // A leave request has no type or phone, only the team and user ids.
    if (busy_ || !teamIds::isId(teamID_)) return;
    busy_ = true;
    // The answer is told, and a leave is told to the opener (whose list has changed), also after
    // the page went; the warnings and the pop are the page's.
    api_.post("Comp/exitComp", teamParameters())
        .detached()
        .overlay()
        .doneEvenIfGone([changed = detailCallBack_](const QJsonObject& answer) {
            const QString result = resultOf(answer);
            toastUnlessEmpty(exitToast(result));
            if (result == QStringLiteral("1") && changed) changed();
        })
        .done([this](const QJsonObject& answer) {
            busy_ = false;
            handleExit(answer);
        })
        .refused([this](const QJsonObject&) { busy_ = false; })
        .fail([this] { busy_ = false; });
}

void TeamDetailViewController::handleExit(const QJsonObject& answer) {
    const QString result = resultOf(answer);
    if (result == QStringLiteral("1")) {
        // The page is done: no further tap may reach it while it slides away.
        busy_ = true;
        // The pop happens only while this page is on top, so a page pushed above it in the
        // meantime is not popped instead.
        if (navigationController() && navigationController()->topViewController() == this)
            navigationController()->popViewController(true);
    } else if (result == QStringLiteral("2")) {
        showWarning(QStringLiteral("您无法退出该团队，您是该团队创建者。"));
    } else if (result == QStringLiteral("3")) {
        showWarning(QStringLiteral("您无法退出该团队，这是您唯一的团队。"));
    }
}

void TeamDetailViewController::showWarning(const QString& message) {
    auto* alert =
        new VTAlertView(QStringLiteral("警告"), message, 1, 2, view(), {QStringLiteral("知道了")});
    alert->setButtonColor(colorHex::colorWithHexString(look::kSystemBlue), 0);
    alert->showWithCompletion({});
}
