/*
 * Runs the "我的团队" screen. viewDidLoad builds the bar and table and sends the first list request.
 * handleList fills teamListArray_, which feeds every row and the membership check. A tapped row or
 * a search result pushes a team page through pushTeam, whose callback reloads this list. The
 * search overlay is made on demand, slid up over the screen, and dropped when it is cancelled.
 */
#include "teams/TeamListViewController.h"

#include <QJsonArray>
#include <QLabel>

#include "kits/AnalyticsKit.h"
#include "platform/Animations.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "services/AppKeys.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "shell/CustomNaviBar.h"
#include "teams/SearchViewController.h"
#include "teams/TeamDetailViewController.h"
#include "teams/TeamIds.h"
#include "teams/TeamListCell.h"

namespace {
const QString kTeamCellIdentifier = QStringLiteral("TeamListCell");
}  // namespace

void TeamListViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    creatCustomNaviBar();
    customNavBar()->titleLabel()->setText(QStringLiteral("我的团队"));
    customNavBar()->creatBackButtonWithBlock(boundTo(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavBar()->creatSearchButtonWithBlock(boundTo(this, [this] { searchTeam(); }));
    teamListTableView_ = new TableView(TableView::StylePlain, view());
    teamListTableView_->setObjectName("teamListTable");
    teamListTableView_->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                                    Screen::height() - look::kNavigationBarHeight);
    teamListTableView_->setTableFooterView(new QWidget());
    teamListTableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    teamListTableView_->registerClass<TeamListCell>(kTeamCellIdentifier);
    teamListTableView_->setDataSource(this);
    teamListTableView_->setDelegate(this);
    teamListTableView_->show();
    requestTeamList();
}

void TeamListViewController::requestTeamList() {
    // Each request takes a new ticket, so only the latest one counts.
    const qint64 userId = storedInteger(StoredKey::kUserID);
    const quint64 ticket = ++ticket_;
    // The answer of a superseded request shows nothing, not even its refusal.
    api_.post("Comp/getCompList", {{"userId", userId}})
        .overlay()
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket == ticket_) handleList(answer);
        });
}

void TeamListViewController::handleList(const QJsonObject& answer) {
    if (!Envelope::succeeded(answer)) {
        HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
        return;
    }
    // Cleared only on success, so a refused answer leaves the old rows on screen.
    teamListArray_.clear();
    for (const auto& entry : Envelope::payload(answer).toArray()) {
        if (!entry.isObject()) continue;
        TeamListModel team = TeamListModel::teamListModelWithDictionary(entry.toObject());
        // A team without an id could not be opened.
        if (teamIds::isId(team.compIdStr)) teamListArray_.append(team);
    }
    teamListTableView_->reloadData();
}

int TeamListViewController::numberOfRowsInSection(TableView*, int) {
    return int(teamListArray_.size());
}

qreal TeamListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return TeamListCell::kRowHeight;
}

TableCell* TeamListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                         const IndexPath& indexPath) {
    // The cast holds because this identifier is registered to TeamListCell in viewDidLoad.
    auto* cell = static_cast<TeamListCell*>(
        tableView->dequeueReusableCellWithIdentifier(kTeamCellIdentifier));
    // A row past the end is returned without a record.
    if (indexPath.row < teamListArray_.size()) cell->setDataModel(teamListArray_.at(indexPath.row));
    return cell;
}

void TeamListViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                     const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row >= teamListArray_.size()) return;
    // Once a team page has been pushed, another controller is on top, so a second quick tap opens
    // nothing.
    if (!navigationController() || navigationController()->topViewController() != this) return;
    const TeamListModel team = teamListArray_.at(indexPath.row);
    auto* page = new TeamDetailViewController();
    AnalyticsKit::event("click_myteam", team.compName);
    page->setTeamName(team.compName);
    page->setTeamID(team.compIdStr);
    // A row of this list is always one of the user's own teams; only here does the page also get
    // an invite code.
    page->setIsInTeam(true);
    page->setInviteCode(team.inviteCode);
    page->setIsCer(team.isCertified());
    pushTeam(page);
}

void TeamListViewController::openSearchResult(const TeamListModel& team) {
    if (!navigationController() || navigationController()->topViewController() != this) return;
    auto* page = new TeamDetailViewController();
    page->setTeamName(team.compName);
    page->setTeamID(team.compIdStr);
    // Membership is checked by id against the list loaded so far, so before the list arrives every
    // result counts as not joined.
    page->setIsInTeam(isInTeam(team));
    page->setIsCer(team.isCertified());
    pushTeam(page);
}

void TeamListViewController::pushTeam(TeamDetailViewController* page) {
    // Any join, application or leave on the page reloads this list.
    page->setDetailCallBack(boundTo(this, [this] { requestTeamList(); }));
    pushOrDelete(page, HidingTabBar);
}

bool TeamListViewController::isInTeam(const TeamListModel& team) const {
    for (const TeamListModel& own : teamListArray_)
        if (own.compIdStr == team.compIdStr) return true;
    return false;
}

void TeamListViewController::searchTeam() {
    // An existing overlay is reused; a new one is parented to this view and starts just below the
    // screen, so the slide brings it up.
    if (!searchController_) {
        searchController_ = new SearchViewController(this);
        QWidget* overlay = searchController_->view();
        overlay->setParent(view());
        overlay->setGeometry(0, Screen::height(), Screen::width(), Screen::height());
        overlay->show();
        overlay->raise();
    }
    // Both callbacks are set again on each tap, the same for a new and a reused overlay.
    searchController_->setSearchCallBack(
        boundTo(this, [this](const TeamListModel& team) { openSearchResult(team); }));
    searchController_->setCancleCallBack(
        boundTo(this, [this](bool cancelled) { hideSearchView(cancelled); }));
    showSearchView();
}

void TeamListViewController::showSearchView() {
    if (!searchController_) return;
    // Slides the overlay to fill the screen from the top-left corner.
    Animations::animate(searchController_->view(), "geometry", QRect(QPoint(0, 0), Screen::size()),
                        kSlideMs);
}

void TeamListViewController::hideSearchView(bool hide) {
    // A callback with false leaves the overlay where it is.
    if (!hide || !searchController_) return;
    // A search tap while the overlay slides away makes a new one.
    QPointer<SearchViewController> overlay;
    // The member is emptied at once, so searchTeam makes a fresh overlay while this one slides
    // out. The captured QPointer lets the end step skip an overlay that is already gone.
    overlay.swap(searchController_);
    Animations::animate(overlay->view(), "geometry",
                        QRect(QPoint(0, Screen::height()), Screen::size()), kSlideMs, [overlay] {
                            if (!overlay) return;
                            overlay->view()->hide();
                            overlay->deleteLater();
                        });
}
