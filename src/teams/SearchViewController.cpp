/*
 * Runs the team search: buildViews lays out a grey strip, a bar holding the search field and a
 * cancel button, and a results table below them. Pressing return in the field posts the text to
 * "Comp/searchComp". handleAnswer keeps only the answer to the newest search and fills dataArray_
 * with the teams that have an id. The table callbacks then draw one TeamListCell per team, or one
 * full-height placeholder row when the list is empty. A tapped team goes out through
 * searchCallBack_, and the cancel button goes out through cancleCallBack_.
 */
#include "teams/SearchViewController.h"

#include <QJsonArray>
#include <QPushButton>

#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "teams/TeamIds.h"
#include "teams/TeamListCell.h"

namespace {
// Both identifiers are registered in buildViews and dequeued in cellForRowAtIndexPath, so each
// pair must stay equal. The result cell is static_cast to TeamListCell on the strength of its
// registration.
const QString kResultIdentifier = QStringLiteral("TeamListCell");
const QString kEmptyIdentifier = QStringLiteral("EmptyListCell");
// The bar sits under a 20-high strip, so the table starts at 20 + 44 = 64.
constexpr int kSearchBarTop = 20;
constexpr int kSearchBarHeight = 44;
constexpr int kCancelWidth = 50;
}  // namespace

void SearchViewController::viewDidLoad() {
    // buildViews has to run before the colours and the table wiring below, because it creates the
    // widgets they use.
    RootViewController::viewDidLoad();
    buildViews();
    // The object-name selectors give the grey only to the two strips, so the search field and the
    // cancel button inside titleView_ keep their own styles.
    const QString grey = QColor::fromRgbF(0.78f, 0.78f, 0.80f).name();
    upView_->setStyleSheet("#upView { background: " + grey + "; }");
    titleView_->setStyleSheet("#titleView { background: " + grey + "; }");
    searchResultTable_->setDataSource(this);
    searchResultTable_->setDelegate(this);
    // The footer is an empty widget that is never filled.
    searchResultTable_->setTableFooterView(new QWidget());
}

void SearchViewController::buildViews() {
    const int w = Screen::width();
    upView_ = new QWidget(view());
    upView_->setObjectName("upView");
    upView_->setAttribute(Qt::WA_StyledBackground);
    upView_->setGeometry(0, 0, w, kSearchBarTop);
    titleView_ = new QWidget(view());
    titleView_->setObjectName("titleView");
    titleView_->setAttribute(Qt::WA_StyledBackground);
    titleView_->setGeometry(0, kSearchBarTop, w, kSearchBarHeight);
    searchBar_ = new TextField(titleView_);
    searchBar_->setObjectName("searchBar");
    searchBar_->setPlaceholderText(QStringLiteral("搜索"));
    searchBar_->setFont(Fonts::systemFont(look::kBodyFontSize));
    searchBar_->setStyleSheet(
        QString(
            "QLineEdit { background: %1; border: none; border-radius: 5px; padding-left: 8px; }")
            .arg(look::kWhite));
    // The field is inset by 8 on each side, and the cancel width is held back on the right. With a
    // screen width of 375, the field is 375 - 16 - 50 = 309 wide and 44 - 16 = 28 high, so it ends
    // at x = 317.
    searchBar_->setGeometry(8, 8, w - 16 - kCancelWidth, kSearchBarHeight - 16);
    connect(searchBar_, &QLineEdit::returnPressed, this,
            &SearchViewController::searchBarSearchButtonClicked);
    cancelButton_ = new QPushButton(QStringLiteral("取消"), titleView_);
    cancelButton_->setObjectName("cancelButton");
    cancelButton_->setFont(Fonts::systemFont(look::kRowFontSize));
    cancelButton_->setStyleSheet(
        QString("QPushButton { color: %1; background: transparent; border: none; }")
            .arg(look::kBrandOrange));
    // The button starts at w - 58, which is exactly where the field ends (317 when w is 375), and
    // it runs 58 wide to the right edge over the bar's full height.
    cancelButton_->setGeometry(w - 8 - kCancelWidth, 0, kCancelWidth + 8, kSearchBarHeight);
    connect(cancelButton_, &QPushButton::clicked, this, &SearchViewController::cancelBtnClick);
    // The table fills the screen below the bar, starting at y = 64.
    searchResultTable_ = new TableView(TableView::StylePlain, view());
    searchResultTable_->setObjectName("searchResultTable");
    searchResultTable_->setGeometry(0, kSearchBarTop + kSearchBarHeight, w,
                                    Screen::height() - kSearchBarTop - kSearchBarHeight);
    searchResultTable_->setSeparatorStyle(TableView::SeparatorStyleNone);
    searchResultTable_->registerClass<TeamListCell>(kResultIdentifier);
    searchResultTable_->registerClass<TableCell>(kEmptyIdentifier);
    searchResultTable_->show();
}

void SearchViewController::searchBarSearchButtonClicked() {
    // The text is kept so that every result cell built later gets the query that produced it, not
    // whatever is typed now.
    searchStr_ = searchBar_->text();
    // Each search takes the next ticket. If search A gets ticket 1 and search B gets ticket 2, A's
    // answer arriving late compares 1 with 2 and is dropped.
    const quint64 ticket = ++ticket_;
    // The answer of a superseded search shows nothing, not even its refusal.
    api_.post("Comp/searchComp", {{"myValue", searchStr_}})
        .overlay()
        .answered([this, ticket](const QJsonObject& answer) {
            if (ticket == ticket_) handleAnswer(answer);
        });
}

void SearchViewController::handleAnswer(const QJsonObject& answer) {
    // On a refusal the envelope's message is shown for 1.0, and the earlier results stay in the
    // table untouched.
    if (!Envelope::succeeded(answer)) {
        HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
        return;
    }
    // The list is emptied only after a successful answer, so a successful answer with no usable
    // entries leaves it empty and brings up the placeholder.
    dataArray_.clear();
    for (const auto& entry : Envelope::payload(answer).toArray()) {
        // Elements that are not objects are skipped rather than turned into empty models.
        if (!entry.isObject()) continue;
        TeamListModel team = TeamListModel::teamListModelWithDictionary(entry.toObject());
        // A team without an id could not be opened.
        if (teamIds::isId(team.compIdStr)) dataArray_.append(team);
    }
    // The placeholder is a single row, so lines are drawn only between real results.
    searchResultTable_->setSeparatorStyle(
        dataArray_.isEmpty() ? TableView::SeparatorStyleNone : TableView::SeparatorStyleSingleLine);
    searchResultTable_->reloadData();
}

void SearchViewController::cancelBtnClick() {
    searchBar_->clearFocus();
    if (cancleCallBack_) cancleCallBack_(true);
}

int SearchViewController::numberOfRowsInSection(TableView*, int) {
    // An empty list still yields one row, which is the placeholder.
    return dataArray_.isEmpty() ? 1 : int(dataArray_.size());
}

qreal SearchViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The placeholder row takes the screen height minus the navigation bar height, so its message
    // can sit near the middle.
    return dataArray_.isEmpty() ? Screen::height() - look::kNavigationBarHeight
                                : TeamListCell::kRowHeight;
}

TableCell* SearchViewController::cellForRowAtIndexPath(TableView* tableView,
                                                       const IndexPath& indexPath) {
    // The bound check keeps a row index past the list from reading dataArray_ and sends it to the
    // placeholder instead.
    if (!dataArray_.isEmpty() && indexPath.row < dataArray_.size()) {
        auto* cell = static_cast<TeamListCell*>(
            tableView->dequeueReusableCellWithIdentifier(kResultIdentifier));
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        cell->setSearchStr(searchStr_);
        cell->setDataModel(dataArray_.at(indexPath.row));
        return cell;
    }
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kEmptyIdentifier);
    // A reused placeholder cell still holds the label from its last use, so its direct children
    // are deleted before a new label is added; otherwise labels would pile up.
    for (QWidget* child : cell->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    auto* label = new Label(QStringLiteral("您可以搜索到其他团队"), cell->contentView());
    label->setObjectName("emptySearchLabel");
    // The label is placed 100 above the vertical middle of the screen and spans the full width.
    label->setGeometry(0, Screen::height() / 2 - 100, Screen::width(), 20);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::systemFont(look::kRowFontSize));
    label->setStyleSheet(QString("color: %1; background: transparent;").arg(look::kCaptionText));
    label->show();
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    return cell;
}

void SearchViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Taps on the placeholder row, or on rows past the list, are ignored.
    if (dataArray_.isEmpty() || indexPath.row >= dataArray_.size()) return;
    // The team is copied out before the focus change and the callback run, so the callback gets a
    // value that does not depend on dataArray_.
    const TeamListModel team = dataArray_.at(indexPath.row);
    searchBar_->clearFocus();
    // Without a callback set, a tap only takes the focus off the field.
    if (searchCallBack_) searchCallBack_(team);
}

void SearchViewController::scrollViewWillBeginDragging(ScrollView*) {
    // Starting to drag the results takes the focus off the search field.
    searchBar_->clearFocus();
}
