#include "registration/BusinessListViewController.h"

#include <QJsonArray>
#include <QLabel>
#include <QUrl>

#include "kits/ImageLoader.h"
#include "platform/Screen.h"
#include "registration/BusinessCell.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/VTNetworkingTool.h"

BusinessListViewController::BusinessListViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void BusinessListViewController::viewDidLoad() {
    WizardStepViewController::viewDidLoad();
    callGetAllSku();
}

void BusinessListViewController::setUI() {
    WizardStepViewController::setUI();
    const int W = Screen::width();
    TableView* table = creatListTable("businessTable", 64, bottomSpace());
    table->registerClass<BusinessCell>("BusinessCell");
    table->setDataSource(this);
    table->setDelegate(this);

    QWidget* header = greyView(W, headerHeight());
    QLabel* question = creatListQuestion(header, questionText());
    headerBuilt(header, question);
    table->setTableHeaderView(header);
    table->setTableFooterView(greyView(W, 10));
    table->show();
    tableView_ = table;
    bringProgressToFront();
}

void BusinessListViewController::callGetAllSku() {
    businessArray_.clear();
    const QPointer<BusinessListViewController> self(this);
    VTNetworkingTool::sharedInstance()->postWithHost(
        VTNetworkingTool::apiHost(), "Frame/GetAllSku", std::nullopt, true,
        [self](const QJsonObject& answer) {
            if (!self) return;
            if (!Envelope::succeeded(answer)) {
                HUDTool::showErrorOnTheWindow(Envelope::message(answer), 1.0);
                return;
            }
            for (const QJsonValue& entry : Envelope::payload(answer).toArray()) {
                if (!entry.isObject()) continue;
                auto category = MasterBusinessModel::MasterBusinessModelWith(entry.toObject());
                if (category->Level == "1") self->businessArray_.append(category);
            }
            if (self->tableView_) self->tableView_->reloadData();
        },
        {});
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
    if (!cell) cell = new BusinessCell();
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    const std::shared_ptr<MasterBusinessModel> category = categoryAt(indexPath);
    if (!category) return cell;
    cell->setMark(markFor(*category));
    cell->titleLabel()->setText(category->Name);
    cell->subTitleLabel()->setText(category->Introduce);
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
