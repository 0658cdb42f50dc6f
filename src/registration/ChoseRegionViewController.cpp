/*
 * Runs the region step. When the view loads, the city list is fetched from "Frame/GetCityOrder"
 * and split into sections in dataSourceArray_, which this class serves to the table as its data
 * source and delegate. A tap updates four things together: the shared CityModel ticks, the bdcode
 * list in submitArray_, the count mark_ and the header counter. "提交" stores the codes joined with
 * "," in the identity record. Once the location check or its alert allows it, it saves every
 * answer of the branch and ends the wizard.
 */
#include "registration/ChoseRegionViewController.h"

#include <QJsonArray>
#include <QUrl>

#include "market/LocationTool.h"
#include "market/WorkCityModel.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "registration/RegionCell.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/StringAWord.h"
#include "services/VTAlertView.h"
#include "shell/IdentityModel.h"

namespace {

// Builds the counter's rich text; with mark 1 it reads "(已选 1/2 项)" with the 1 in the link colour.
QString countText(qint64 mark) {
    // The count digit stands out.
    return QString(
               "<span style='color:%1'>(已选 </span><span style='color:%2'>%3</span>"
               "<span style='color:%1'>/2 项)</span>")
        .arg(QLatin1String(look::kBodyText), QLatin1String(look::kLinkBlue), QString::number(mark));
}
}  // namespace

ChoseRegionViewController::ChoseRegionViewController(QObject* parent)
    : WizardStepViewController(parent) {}

void ChoseRegionViewController::viewDidLoad() {
    WizardStepViewController::viewDidLoad();
    callAllCity();
}

void ChoseRegionViewController::setUI() {
    WizardStepViewController::setUI();
    const int W = Screen::width();
    TableView* table = creatRegionTable(this, this);
    tableView_ = table;

    QWidget* header = greyView(W, 140);
    QLabel* question =
        creatListQuestion(header, "发布任务时会有地点限制,请告诉我您可以接受任务的地点?");
    auto* counter = new Label("最多选2项", header);
    counter->setObjectName("quantityLabel");
    counter->setFont(Fonts::systemFont(look::kBodyFontSize));
    counter->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
    counter->setAlignment(Qt::AlignCenter);
    counter->setGeometry(0, question->geometry().bottom() + 1 + 5, W, 20);
    quantityLabel_ = counter;
    table->setTableHeaderView(header);
    table->show();

    creatNextButton("提交", boundTo(this, [this] { submit(); }));
    bringProgressToFront();
}

void ChoseRegionViewController::callAllCity() {
    // Both lists are emptied before the fetch, so a repeated call does not append a second copy of
    // the sections.
    dataSourceArray_.clear();
    submitArray_.clear();
    fetchList("Frame/GetCityOrder", [this](const QJsonValue& payload) { buildList(payload); });
}

void ChoseRegionViewController::buildList(const QJsonValue& payload) {
    // A list that is not a list is no list.
    if (!payload.isArray()) return;
    // Section 0 is one fixed row that starts ticked; it has no title and no code, is never
    // counted, and taps on it are ignored.
    Section located;
    auto here = std::make_shared<CityModel>();
    here->name = "以手机定位为准";
    here->isSelected = true;
    located.province.append(here);
    dataSourceArray_.append(located);

    Section hot;
    hot.title = "热门城市";
    QList<std::shared_ptr<CityModel>> all;
    for (const auto& value : payload.toArray()) {
        if (!value.isObject()) continue;
        auto city = CityModel::cityModelWithDictionary(value.toObject());
        all.append(city);
        // Hot cities are the same objects as in the full list, so a row in the hot section and its
        // row under its letter share one isSelected.
        if (JsonValue::integerValue(value.toObject().value("hot")) == 1) hot.province.append(city);
    }
    dataSourceArray_.append(hot);
    // Letter sections keep the index order; a city goes under a letter only when its nameen begins
    // with that exact character, and a letter without cities gets no section.
    for (QChar letter : stringAWord::kIndexLetters) {
        Section section;
        section.title = QString(letter);
        for (const auto& city : all)
            if (!city->nameen.isEmpty() && city->nameen.at(0) == letter)
                section.province.append(city);
        if (!section.province.isEmpty()) dataSourceArray_.append(section);
    }
    tableView_->reloadData();
}

int ChoseRegionViewController::numberOfSectionsInTableView(TableView*) {
    return int(dataSourceArray_.size());
}

int ChoseRegionViewController::numberOfRowsInSection(TableView*, int section) {
    return int(dataSourceArray_.value(section).province.size());
}

qreal ChoseRegionViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return 49;
}

qreal ChoseRegionViewController::heightForHeaderInSection(TableView*, int section) {
    // Untitled sections, here only the location row, get no header space and no header view.
    return dataSourceArray_.value(section).title.isEmpty() ? 0 : 24;
}

QWidget* ChoseRegionViewController::viewForHeaderInSection(TableView*, int section) {
    const QString title = dataSourceArray_.value(section).title;
    if (title.isEmpty()) return nullptr;
    auto* header = new Label(title);
    header->setObjectName("sectionHeader");
    header->setFont(Fonts::boldSystemFont(look::kBodyFontSize));
    header->setContentsMargins(15, 0, 0, 0);
    header->setStyleSheet(QString("background: #e6e6e6; color: %1;").arg(look::kBodyText));
    return header;
}

QStringList ChoseRegionViewController::sectionIndexTitlesForTableView(TableView*) {
    return Section::indexTitles(dataSourceArray_);
}

TableCell* ChoseRegionViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    auto* cell =
        static_cast<RegionCell*>(tableView->dequeueReusableCellWithIdentifier("RegionCell"));
    const auto& city = dataSourceArray_.at(indexPath.section).province.at(indexPath.row);
    cell->regionLabel()->setText(city->name);
    cell->regionLabel()->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
    // The tick is read from the model each time a cell is filled, so reloadData after a tap
    // redraws every copy of the city.
    cell->setTicked(city->isSelected);
    return cell;
}

void ChoseRegionViewController::setTicked(const std::shared_ptr<CityModel>& city, bool ticked) {
    // The same city may stand in two sections, or twice in the answer: rows follow its id.
    for (Section& section : dataSourceArray_)
        for (const auto& other : section.province)
            if (other == city || (!city->cityID.isEmpty() && other->cityID == city->cityID))
                other->isSelected = ticked;
}

void ChoseRegionViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // Section 0 and any index outside the list do nothing, so the fixed location row can never be
    // unticked or counted.
    if (indexPath.section <= 0 || indexPath.section >= dataSourceArray_.size()) return;
    const Section& section = dataSourceArray_.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.province.size()) return;
    const std::shared_ptr<CityModel> city = section.province.at(indexPath.row);
    // Unticking removes the city's code and lowers the count; at zero the button is disabled and
    // the counter shows its hint again.
    if (city->isSelected) {
        setTicked(city, false);
        submitArray_.removeAll(city->bdcode);
        --mark_;
        if (mark_ > 0) {
            showCount();
        } else {
            mark_ = 0;
            setNextButtonEnabled(false);
            quantityLabel_->setMarkup(
                QString("<span style='color:%1; font-size:%2px'>(最多选2项)</span>")
                    .arg(look::kBodyText)
                    .arg(look::kBodyFontSize));
        }
    } else {
        // At the limit further ticks are ignored without a message; a code is added only once,
        // even when the same city is ticked through another row.
        if (mark_ >= WorkCityModel::kMostChosen) return;
        setTicked(city, true);
        if (!submitArray_.contains(city->bdcode)) submitArray_.append(city->bdcode);
        setNextButtonEnabled(true);
        ++mark_;
        showCount();
    }
    // Reloading redraws every section, so the other rows of the same city show the new tick.
    tableView_->reloadData();
}

void ChoseRegionViewController::showCount() {
    quantityLabel_->setMarkup(countText(mark_));
}

void ChoseRegionViewController::submit() {
    // Codes are joined in ticking order, so ticking a then b gives "a,b". The button stops taking
    // taps at once, before the save or the alert answers.
    identityModel()->setCityList(submitArray_.join(","));
    if (LocationTool::isOpenPositioning())
        callSaveIdentityInfo();
    else
        alertView();
    setNextButtonInteractive(false);
}

void ChoseRegionViewController::alertView() {
    // With positioning off the alert offers two choices. "忽略" saves anyway. "去开启" opens the system
    // settings and leaves the save to a later tap.
    auto* alert = new VTAlertView(
        "定位服务未开启", "我们发现您的GPS关闭了,这会导致部分任务无法提交,会损害您的经济利益", 1, 0,
        view(), {"忽略", "去开启"});
    alert->setButtonColor(colorHex::colorWithHexString(look::kLightGreyText), 0);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        if (index == 0) {
            callSaveIdentityInfo();
            return;
        }
        Application::shared().openURL(QUrl(Application::kOpenSettingsURLString));
        // Back from the settings, the button again follows whether a city is ticked.
        nextButtonFollowsInput();
    }));
}

void ChoseRegionViewController::callSaveIdentityInfo() {
    const std::shared_ptr<IdentityModel> record = identityModel();
    // Every answer of the individual branch goes in one save, with workTime as an integer and the
    // rest as the record keeps them; success ends the wizard.
    WizardStepViewController::callSaveIdentityInfo(
        {{"userName", record->userName()},
         {"sex", record->sex()},
         {"birth", record->birth()},
         {"skuList", record->skuList()},
         {"cityList", record->cityList()},
         {"workTime", JsonValue::integerValue(record->workTime())},
         {"headPortrait", record->headPortrait()}},
        "提交成功", boundTo(this, [this](const QJsonObject&) { endWizard(); }));
}
