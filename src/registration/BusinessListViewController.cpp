/*
 * Base of the wizard's category lists. viewDidLoad asks the server for all categories and keeps
 * the first-level ones, and the table reloads when they arrive. Subclasses supply the question,
 * the header height, the room below the list and each row's mark. The controller is both the
 * table's data source and its delegate. Each row reads its category through categoryAt, so an
 * index outside the list leaves the cell unfilled.
 */
#include "registration/BusinessListViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/Screen.h"
#include "registration/BusinessCell.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

BusinessListViewController::BusinessListViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void BusinessListViewController::viewDidLoad() {
    WizardStepViewController::viewDidLoad();
    // Fetched as soon as the view loads; the rows appear on the reload after the answer.
    callGetAllSku();
}

void BusinessListViewController::setUI() {
    WizardStepViewController::setUI();
    const int W = Screen::width();
    TableView* table = creatListTable("businessTable", look::kNavigationBarHeight, bottomSpace());
    table->registerClass<BusinessCell>("BusinessCell");
    table->setDataSource(this);
    table->setDelegate(this);

    QWidget* header = greyView(W, headerHeight());
    QLabel* question = creatListQuestion(header, questionText());
    // Subclasses add their own views to the header here, before the header is handed to the table.
    headerBuilt(header, question);
    table->setTableHeaderView(header);
    table->setTableFooterView(greyView(W, 10));
    table->show();
    tableView_ = table;
    bringProgressToFront();
}

void BusinessListViewController::callGetAllSku() {
    businessArray_.clear();
    fetchList("Frame/GetAllSku", [this](const QJsonValue& payload) {
        for (const auto& entry : payload.toArray()) {
            if (!entry.isObject()) continue;
            auto category = MasterBusinessModel::MasterBusinessModelWith(entry.toObject());
            // Only first-level categories are kept, compared as the string "1".
            if (category->Level == "1") businessArray_.append(category);
        }
        // tableView_ is a QPointer, so this is null until setUI has built the table.
        if (tableView_) tableView_->reloadData();
    });
}

std::shared_ptr<MasterBusinessModel> BusinessListViewController::categoryAt(
    const IndexPath& indexPath) const {
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= businessArray_.size())
        return nullptr;
    return businessArray_.at(indexPath.row);
}

int BusinessListViewController::numberOfRowsInSection(TableView*, int) {
    return int(businessArray_.size());
}

TableCell* BusinessListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    auto* cell =
        static_cast<BusinessCell*>(tableView->dequeueReusableCellWithIdentifier("BusinessCell"));
    // Made by hand when the table gives back no reusable cell.
    if (!cell) cell = new BusinessCell();
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    const std::shared_ptr<MasterBusinessModel> category = categoryAt(indexPath);
    if (!category) return cell;
    cell->setMark(markFor(*category));
    cell->titleLabel()->setText(category->Name);
    cell->subTitleLabel()->setText(category->Introduce);
    // StrictMode plus the scheme check turn away empty or relative logo strings, which clear the
    // icon instead of starting a load.
    const QUrl logo(category->Logo, QUrl::StrictMode);
    if (logo.isValid() && !logo.scheme().isEmpty())
        ImageLoader::shared().setImage(cell->iconImageView(), logo);
    else
        cell->iconImageView()->clear();
    return cell;
}

qreal BusinessListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return 80;
}
