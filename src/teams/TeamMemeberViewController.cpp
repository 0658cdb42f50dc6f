/*
 * Loads every member of the team in one request, groups them by initial, and supplies the table's
 * sections as both its data source and its delegate. viewDidLoad sets up the bar and the state,
 * then starts getMembersFromWeb. handleMembers takes the answer, fills the creator model and calls
 * sortMemberByAWord, which rebuilds the parallel aWordArray_ and sortedMebers_. refreshTabelView
 * then creates the table on first use, picks the footer and reloads. Each table callback offsets
 * by firstLetterSection, so the creator section and, for a member, the switch section come before
 * the letters.
 */
#include "teams/TeamMemeberViewController.h"

#include <QJsonArray>
#include <QPushButton>

#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Switch.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/StringAWord.h"
#include "shell/CustomNaviBar.h"
#include "teams/MethodViewController.h"
#include "teams/TeamMemberCell.h"

namespace {
const QString kMemberCell = QStringLiteral("TeamMemberCell");
const QString kSwitchCell = QStringLiteral("switchCell");
constexpr int kSwitchRowHeight = 55;
constexpr int kSpacerHeight = 10;
constexpr int kLetterHeaderHeight = 20;
// Section 0 gets this near-zero header height rather than 0, and viewForHeaderInSection gives it
// no view.
constexpr qreal kNoHeader = 0.01;
// What lies above the empty state: bar, creator row, spacer and switch row.
constexpr int kAboveFooter =
    look::kNavigationBarHeight + TeamMemberCell::kRowHeight + kSpacerHeight + kSwitchRowHeight;
}  // namespace

// The list is built once, on the first call. Since sortMemberByAWord files unknown initials under
// "#", that entry always closes the index.
const QStringList& TeamMemeberViewController::indexLetters() {
    static const QStringList letters = [] {
        QStringList list;
        for (char c = 'A'; c <= 'Z'; ++c) list.append(QString(QLatin1Char(c)));
        list.append("#");
        return list;
    }();
    return letters;
}

void TeamMemeberViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view()->setPalette(palette);
    creatCustomNaviBar();
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    // Only a member of the team gets the add button, matching the empty-state footer, which
    // refreshTabelView also shows only to a member.
    if (isInTeam_) customNavBar()->creatAddButtonWithBlock(boundTo(this, [this] { addMember(); }));
    customNavBar()->titleLabel()->setText(QStringLiteral("团队成员"));
    // Index 0 with a count of kPageCount asks for the whole team in one page, and isMyInvitation_
    // 0 asks for the full, unnarrowed list.
    pageCount_ = kPageCount;
    pageIndex_ = 0;
    isMyInvitation_ = 0;
    aWordArray_.clear();
    sortedMebers_.clear();
    getMembersFromWeb();
    buildFooterView();
}

void TeamMemeberViewController::getMembersFromWeb() {
    const QJsonObject parameters{{"userId", storedInteger(StoredKey::kUserID)},
                                 {"compId", JsonValue::integerValue(teamID_)},
                                 {"index", pageIndex_},
                                 {"count", pageCount_},
                                 {"isMy", isMyInvitation_}};
    // Each request takes a fresh ticket, and an answer is applied only if no newer request began
    // since. So after two quick switch toggles, only the second answer shows.
    const quint64 ticket = ++ticket_;
    // A refusal of the narrowed list shows no toast, so the page takes every answer.
    api_.post("User/getCompUserList", parameters)
        .overlay()
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket == ticket_) handleMembers(answer);
        });
}

void TeamMemeberViewController::handleMembers(const QJsonObject& answer) {
    if (!Envelope::succeeded(answer)) {
        if (isMyInvitation_ == 1) {
            // The narrowed list is empty whatever the server says.
            aWordArray_.clear();
            sortedMebers_.clear();
            refreshTabelView();
        } else {
            // With the full list, a failure shows the server's message for one second and keeps
            // the rows already shown.
            HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
        }
        return;
    }
    const QJsonObject payload = Envelope::payload(answer).toObject();
    // The creator comes from "regUser" and fills section 0. Entries of "userList" that are not
    // objects are skipped.
    teamCreaterModel_ =
        MemeberInfoModel::memberInfoModelWithDictionary(payload.value("regUser").toObject());
    QList<MemeberInfoModel> members;
    for (const auto& entry : payload.value("userList").toArray())
        if (entry.isObject())
            members.append(MemeberInfoModel::memberInfoModelWithDictionary(entry.toObject()));
    sortMemberByAWord(members);
    refreshTabelView();
}

// The function works on its own copy, so setting aWord leaves the caller's list untouched.
void TeamMemeberViewController::sortMemberByAWord(QList<MemeberInfoModel> members) {
    const QStringList& letters = indexLetters();
    for (MemeberInfoModel& member : members) {
        const QString letter = stringAWord::AWordOfString(member.name);
        // Any initial not among the index letters goes under "#", so every member lands in some
        // group.
        member.aWord = letters.contains(letter) ? letter : QStringLiteral("#");
    }
    aWordArray_.clear();
    sortedMebers_.clear();
    // Groups follow index order and empty letters are skipped, so aWordArray_[i] is always the
    // letter of sortedMebers_[i], and members keep the server's order within a group. For example,
    // initials L, A, L give section A holding the second member and section L holding the first
    // and third.
    for (const QString& letter : letters) {
        QList<MemeberInfoModel> group;
        for (const MemeberInfoModel& member : members)
            if (member.aWord == letter) group.append(member);
        if (group.isEmpty()) continue;
        aWordArray_.append(letter);
        sortedMebers_.append(group);
    }
}

void TeamMemeberViewController::refreshTabelView() {
    // The table is created only once, placed below the bar and filling the rest of the screen.
    if (!tableView_) {
        tableView_ = new TableView(TableView::StylePlain, view());
        tableView_->setObjectName("memberTable");
        tableView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                                Screen::height() - look::kNavigationBarHeight);
        tableView_->setSectionIndexColor(colorHex::colorWithHexString(look::kTitleText));
        tableView_->setSectionIndexBackgroundColor(Qt::transparent);
        tableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
        tableView_->registerClass<TeamMemberCell>(kMemberCell);
        tableView_->registerClass<TableCell>(kSwitchCell);
        tableView_->setDataSource(this);
        tableView_->setDelegate(this);
        tableView_->show();
    }
    // The empty-state footer appears only for a member with no letter sections. Otherwise a blank
    // widget replaces it, while a footer set elsewhere is left as it is.
    if (aWordArray_.isEmpty() && isInTeam_) {
        if (!footerView_) buildFooterView();
        tableView_->setTableFooterView(footerView_);
    } else if (!tableView_->tableFooterView() || tableView_->tableFooterView() == footerView_) {
        tableView_->setTableFooterView(new QWidget());
    }
    tableView_->reloadData();
}

void TeamMemeberViewController::buildFooterView() {
    // The footer fills the height kAboveFooter leaves. The 160×44 button's top sits 42 above the
    // footer's middle, and the 250×20 label ends 20 above the button. For example, a 375-wide,
    // 400-high footer puts the button at x 107, y 158 and the label at x 62, y 118.
    const int width = Screen::width();
    auto* footer = new QWidget(view());
    // The footer stays hidden here, and refreshTabelView later hands it to the table.
    footer->hide();
    footer->setObjectName("memberFooterView");
    footer->resize(width, Screen::height() - kAboveFooter);
    const int centreY = footer->height() / 2;
    auto* button = new QPushButton(QStringLiteral("试着邀请一下吧"), footer);
    button->setObjectName("tryInviteButton");
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Fonts::systemFont(look::kRowFontSize));
    button->setStyleSheet(look::filledButtonStyle(look::kBrandOrange));
    button->setGeometry((width - 160) / 2, centreY - 20 - 22, 160, 44);
    connect(button, &QPushButton::clicked, this, [this] { addMember(); });
    auto* label = new Label(QStringLiteral("抱歉，您还没有邀请过成员"), footer);
    label->setObjectName("emptyMemberLabel");
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::systemFont(look::kRowFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kCaptionText));
    label->setGeometry((width - 250) / 2, button->y() - 20 - 20, 250, 20);
    footerView_ = footer;
}

void TeamMemeberViewController::changIsMy(bool on) {
    // Each toggle starts a fresh fetch, and its answer rebuilds the sections.
    isMyInvitation_ = on ? 1 : 0;
    getMembersFromWeb();
}

void TeamMemeberViewController::addMember() {
    // The invitation screen receives this team's id, invite code and name.
    auto* invitation = new MethodViewController();
    invitation->setTeamID(teamID_);
    invitation->setInviteCode(inviteCode_);
    invitation->setTeamName(teamName_);
    pushOrDelete(invitation, OnlyFromTop | HidingTabBar);
}

int TeamMemeberViewController::numberOfSectionsInTableView(TableView*) {
    // For example, a member whose members fall under A and L gets 4 sections: creator, switch, A
    // and L.
    return int(aWordArray_.size()) + firstLetterSection();
}

int TeamMemeberViewController::numberOfRowsInSection(TableView*, int section) {
    // The creator and switch sections have one row each, and a letter index past the groups yields
    // 0 rows through value().
    if (section < firstLetterSection()) return 1;
    return int(sortedMebers_.value(section - firstLetterSection()).size());
}

qreal TeamMemeberViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Only a member has the switch section at index 1. Without it, section 1 is a letter section
    // of member rows.
    return isInTeam_ && indexPath.section == 1 ? kSwitchRowHeight : TeamMemberCell::kRowHeight;
}

qreal TeamMemeberViewController::heightForHeaderInSection(TableView*, int section) {
    if (section == 0) return kNoHeader;
    if (isInTeam_ && section == 1) return kSpacerHeight;
    return kLetterHeaderHeight;
}

QWidget* TeamMemeberViewController::viewForHeaderInSection(TableView*, int section) {
    if (section == 0) return nullptr;
    if (isInTeam_ && section == 1) {
        auto* strip = new QWidget();
        strip->setStyleSheet(QString("background: %1;").arg(look::kPageBackground));
        strip->resize(Screen::width(), kSpacerHeight);
        return strip;
    }
    auto* label =
        new Label(QStringLiteral("    %1").arg(aWordArray_.value(section - firstLetterSection())));
    label->setObjectName("letterHeader");
    label->setFont(Fonts::systemFont(look::kBodyFontSize));
    label->setStyleSheet(
        QString("color: %1; background: %2;").arg(look::kBodyText).arg(look::kPageBackground));
    label->resize(Screen::width(), kLetterHeaderHeight);
    return label;
}

QStringList TeamMemeberViewController::sectionIndexTitlesForTableView(TableView*) {
    return aWordArray_;
}

int TeamMemeberViewController::sectionForSectionIndexTitle(TableView*, const QString&, int index) {
    // The index titles are aWordArray_, so title i maps to letter section i. For a member, the
    // first title therefore scrolls to section 2.
    return index + firstLetterSection();
}

TableCell* TeamMemeberViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    if (isInTeam_ && indexPath.section == 1) {
        TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kSwitchCell);
        // A dequeued cell may still hold the previous label and switch, so the content view's
        // direct children are deleted before new ones are built.
        for (QWidget* child :
             cell->contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
        auto* label = new Label(QStringLiteral("只显示被我邀请的"), cell->contentView());
        label->setObjectName("filterLabel");
        label->setFont(Fonts::systemFont(look::kTitleFontSize));
        label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kTitleText));
        label->setGeometry(15, 0, 200, kSwitchRowHeight);
        label->show();
        auto* toggle = new Switch(cell->contentView());
        toggle->setObjectName("filterSwitch");
        toggle->setOnTintColor(colorHex::colorWithHexString(look::kBrandOrange));
        // The new switch reflects the current filter, and filterSwitch_ tracks the most recent
        // one.
        toggle->setOn(isMyInvitation_ == 1);
        toggle->move(Screen::width() - 15 - Switch::kWidth,
                     (kSwitchRowHeight - Switch::kHeight) / 2);
        toggle->show();
        connect(toggle, &Switch::toggled, this, [this](bool on) { changIsMy(on); });
        filterSwitch_ = toggle;
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        return cell;
    }
    auto* cell =
        static_cast<TeamMemberCell*>(tableView->dequeueReusableCellWithIdentifier(kMemberCell));
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    if (indexPath.section == 0) {
        // Section 0 always shows the creator with the badge. Other rows hide it, because cells are
        // reused.
        cell->setInfoModel(teamCreaterModel_);
        cell->cerFlag()->setVisible(true);
        return cell;
    }
    const QList<MemeberInfoModel> group =
        sortedMebers_.value(indexPath.section - firstLetterSection());
    // A row beyond its group leaves the cell's previous model in place.
    if (indexPath.row < group.size()) cell->setInfoModel(group.at(indexPath.row));
    cell->cerFlag()->setVisible(false);
    return cell;
}
