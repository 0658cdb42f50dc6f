/*
 * Builds and drives the region list of a registration step. callAllCity fetches the city payload,
 * and buildList turns it into sections: a nation-wide row, the hot cities, then one section per
 * index letter holding province rows, each followed by its cities. The table callbacks draw those
 * sections. A tap goes through didSelectRowAtIndexPath to tick or untick, which keep the ticks of
 * twin rows in step and keep submitArray_ as the ids to send; finish then refreshes the button and
 * the table. nextStep or submit joins submitArray_ with commas into the identity model's city list
 * and sends it.
 */
#include "registration/SelectRegionViewController.h"

#include <QJsonArray>

#include "platform/BoundTo.h"
#include "platform/ClassRegistry.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "registration/CityModel.h"
#include "registration/ProvinceModel.h"
#include "registration/RegionCell.h"
#include "registration/SuccessViewController.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"
#include "services/StringAWord.h"
#include "shell/IdentityModel.h"

namespace {
// The cityID of the nation-wide row; ticking that row leaves this id alone in submitArray_.
const QString kNationWide = QStringLiteral("0");

// Equality under which a null string matches nothing, so rows whose cityID or provinceID was never
// set (province rows get no cityID) are not taken for each other's twins.
bool same(const QString& a, const QString& b) {
    return !a.isNull() && !b.isNull() && a == b;
}
}  // namespace

SelectRegionViewController::SelectRegionViewController(QObject* parent)
    : WizardStepViewController(parent) {}

QString SelectRegionViewController::indexLetter(const QString& name) {
    // An empty name yields a null title, which equals no index letter in buildList, so a province
    // with an empty name is left out of the list.
    if (name.isEmpty()) return QString();
    // 重 of 重庆 reads "chong".
    if (name.startsWith(QStringLiteral("重庆"))) return QStringLiteral("C");
    return stringAWord::AWordOfString(name);
}

void SelectRegionViewController::viewDidLoad() {
    WizardStepViewController::viewDidLoad();
    // Until the reply has been built, dataSourceArray_ is empty and the table shows no rows.
    callAllCity();
}

void SelectRegionViewController::setUI() {
    WizardStepViewController::setUI();
    const int W = Screen::width();
    // The controller serves as both data source and delegate of its own table.
    TableView* table = creatRegionTable(this, this);
    table->setSectionHeaderHeight(26);
    tableView_ = table;

    // A grey header 110 high carries the question above the rows; its wording depends on whether
    // ID() is 1.
    QWidget* header = greyView(W, 110);
    creatListQuestion(header, ID() == 1 ? "发布任务时会有地域限制,请告诉我您的团队可接的地域?"
                                        : "请告诉我您的需求中包含的城市");
    table->setTableHeaderView(header);
    table->show();

    // Branch 1 goes on with nextStep, which updates only the city-list field; any other branch
    // saves its whole answer set through submit.
    creatNextButton(ID() == 1 ? "下一步" : "提交", boundTo(this, [this] {
                        if (ID() == 1)
                            nextStep();
                        else
                            submit();
                    }));
    // The progress indicator is raised last so that the table created after it does not cover it.
    bringProgressToFront();
}

void SelectRegionViewController::callAllCity() {
    // Old sections are dropped before the request, since buildList only appends.
    dataSourceArray_.clear();
    fetchList("Frame/GetCity", [this](const QJsonValue& payload) { buildList(payload); });
}

void SelectRegionViewController::buildList(const QJsonValue& payload) {
    const QJsonObject lists = payload.toObject();
    // Section 0 holds only the nation-wide row and has no title, so its header stays blank.
    Section nation;
    auto everywhere = std::make_shared<ChoseCityModel>();
    everywhere->name = "全国";
    everywhere->cityID = kNationWide;
    nation.province.append(everywhere);
    dataSourceArray_.append(nation);

    Section hot;
    hot.title = "热门城市";
    // Section 1 is built from the hot entries; non-object entries are skipped. Each hot city keeps
    // its province id and the index letter of its province name (provinceWord), which tick and
    // untick use to find its twin in the letter sections.
    for (const auto& value : lists.value("hot").toArray()) {
        if (!value.isObject()) continue;
        const auto city = CityModel::cityModelWithDictionary(value.toObject());
        auto row = std::make_shared<ChoseCityModel>();
        row->name = city->name;
        row->cityID = city->cityID;
        row->provinceID = city->pid;
        row->provinceWord = indexLetter(city->pname);
        hot.province.append(row);
    }
    dataSourceArray_.append(hot);

    QList<Section> provinces;
    for (const auto& value : lists.value("province").toArray()) {
        if (!value.isObject()) continue;
        // Each province first becomes a section of its own, headed by its letter. It holds a
        // province row whose containCity is its number of cities, followed by its city rows
        // carrying the province id.
        const auto province = ProvinceModel::provinceModelWithDictionary(value.toObject());
        Section section;
        section.title = indexLetter(province->name);
        auto whole = std::make_shared<ChoseCityModel>();
        whole->isProvince = true;
        whole->name = province->name;
        whole->provinceID = province->provinceID;
        whole->containCity = province->city.size();
        section.province.append(whole);
        for (const auto& city : province->city) {
            auto row = std::make_shared<ChoseCityModel>();
            row->name = city->name;
            row->cityID = city->cityID;
            row->provinceID = province->provinceID;
            section.province.append(row);
        }
        provinces.append(section);
    }
    // Provinces are regrouped in the order of kIndexLetters, so provinces sharing a letter land in
    // one section in payload order. For example, two provinces titled "H" become one section "H"
    // holding both blocks of rows. Letters with no province get no section, and a province whose
    // letter is not in kIndexLetters is dropped.
    for (QChar letter : stringAWord::kIndexLetters) {
        Section section;
        section.title = QString(letter);
        for (const Section& province : provinces)
            if (province.title == section.title) section.province.append(province.province);
        if (!section.province.isEmpty()) dataSourceArray_.append(section);
    }
    // The table is reloaded once, after the whole list is built.
    tableView_->reloadData();
}

int SelectRegionViewController::numberOfSectionsInTableView(TableView*) {
    return int(dataSourceArray_.size());
}

int SelectRegionViewController::numberOfRowsInSection(TableView*, int section) {
    // value() yields an empty section for an index out of range, giving 0 rows.
    return int(dataSourceArray_.value(section).province.size());
}

qreal SelectRegionViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return 49.0;
}

QWidget* SelectRegionViewController::viewForHeaderInSection(TableView*, int section) {
    // A new header widget is built on every call; the nation section's empty title leaves its
    // label blank.
    auto* header = new QWidget();
    header->setObjectName("sectionHeader");
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet("#sectionHeader { background-color: #cdcdcd; }");
    auto* label = new Label(dataSourceArray_.value(section).title, header);
    label->setStyleSheet("color: black;");
    label->setGeometry(15, 2, 90, 22);
    return header;
}

QStringList SelectRegionViewController::sectionIndexTitlesForTableView(TableView*) {
    return Section::indexTitles(dataSourceArray_);
}

TableCell* SelectRegionViewController::cellForRowAtIndexPath(TableView* tableView,
                                                             const IndexPath& indexPath) {
    auto* cell =
        static_cast<RegionCell*>(tableView->dequeueReusableCellWithIdentifier("RegionCell"));
    // Province rows are drawn larger, darker and on the page background, and city rows smaller on
    // white; the tick mirrors isSelected.
    const Row& row = dataSourceArray_.at(indexPath.section).province.at(indexPath.row);
    cell->regionLabel()->setText(row->name);
    cell->regionLabel()->setFont(Fonts::systemFont(row->isProvince ? 17 : 15));
    cell->regionLabel()->setStyleSheet(
        QString("color: %1;").arg(row->isProvince ? "#202020" : look::kBodyText));
    cell->setBackgroundColor(
        colorHex::colorWithHexString(row->isProvince ? look::kPageBackground : look::kWhite));
    cell->setTicked(row->isSelected);
    return cell;
}

SelectRegionViewController::Section* SelectRegionViewController::letterSection(
    const QString& letter) {
    // Letter sections start at index 2, after the nation and hot sections. The first section with
    // the given title is returned, or null when none matches; a null letter matches none.
    for (qsizetype i = 2; i < dataSourceArray_.size(); ++i)
        if (same(dataSourceArray_[i].title, letter)) return &dataSourceArray_[i];
    return nullptr;
}

void SelectRegionViewController::addChoice(const QString& id) {
    // An id chosen twice is sent once.
    if (!id.isNull() && !submitArray_.contains(id)) submitArray_.append(id);
}

void SelectRegionViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (dataSourceArray_.isEmpty()) return;
    if (indexPath.section < 0 || indexPath.section >= dataSourceArray_.size()) return;
    const Section& section = dataSourceArray_.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.province.size()) return;
    // While the nation-wide row is ticked, taps outside section 0 are ignored, so only unticking
    // it frees the other rows.
    const Row nation = dataSourceArray_.at(0).province.value(0);
    if (nation && nation->isSelected && indexPath.section != 0) return;
    const Row row = section.province.at(indexPath.row);
    // A tap toggles the row: a ticked row is unticked, any other is ticked.
    if (row->isSelected)
        untick(indexPath.section, row);
    else
        tick(indexPath.section, row);
    // finish runs after every toggle so that the button state and the ticks are redrawn.
    finish();
}

void SelectRegionViewController::untick(int sectionIndex, const Row& row) {
    row->isSelected = false;
    Section& tapped = dataSourceArray_[sectionIndex];
    Section& hot = dataSourceArray_[1];
    if (!row->isProvince) {
        // When the city's id is not in submitArray_, only the tapped row loses its tick.
        if (!submitArray_.contains(row->cityID)) return;
        // From the hot list, the twin in its letter section is unticked together with that
        // province's row; from a letter section, the hot twin is unticked.
        if (sectionIndex == 1) {
            if (Section* letter = letterSection(row->provinceWord))
                for (const Row& other : letter->province)
                    if ((other->isProvince && same(other->provinceID, row->provinceID)) ||
                        same(other->cityID, row->cityID))
                        other->isSelected = false;
        } else {
            for (const Row& other : hot.province)
                if (same(other->cityID, row->cityID)) other->isSelected = false;
        }
        // The id is removed before the province row is cleared. For a tap in the hot list the loop
        // below finds no province row, because section 1 holds only cities.
        submitArray_.removeAll(row->cityID);
        // The province is no longer whole.
        for (const Row& other : tapped.province)
            if (other->isProvince && same(other->provinceID, row->provinceID))
                other->isSelected = false;
        return;
    }
    // A province without cities was sent under its own id, so only that id is removed.
    if (row->containCity == 0 && submitArray_.contains(row->provinceID)) {
        submitArray_.removeAll(row->provinceID);
        return;
    }
    // A province with cities unticks each of its rows in the hot list and in its own section,
    // removing each city id; the province id itself was never added.
    for (const Row& other : hot.province)
        if (same(other->provinceID, row->provinceID)) other->isSelected = false;
    for (const Row& other : tapped.province)
        if (same(other->provinceID, row->provinceID)) {
            other->isSelected = false;
            if (!other->isProvince) submitArray_.removeAll(other->cityID);
        }
}

void SelectRegionViewController::completeProvince(const Section& section,
                                                  const QString& provinceID) {
    Row province;
    qint64 ticked = 0;
    for (const Row& other : section.province) {
        if (!same(other->provinceID, provinceID)) continue;
        if (other->isProvince)
            province = other;
        else if (other->isSelected)
            ++ticked;
    }
    // The province row is ticked only when its ticked cities equal containCity. With containCity 3
    // and two cities ticked nothing changes; ticking the third gives 3 == 3, and the province row
    // is ticked.
    if (province && province->containCity == ticked) province->isSelected = true;
}

void SelectRegionViewController::tick(int sectionIndex, const Row& row) {
    row->isSelected = true;
    // Ticking a province with no cities sends its own id. Otherwise, all of its rows in the hot
    // list and in the tapped section are ticked, and each city id is added once.
    if (row->isProvince) {
        if (row->containCity == 0) {
            addChoice(row->provinceID);
            return;
        }
        for (const Row& other : dataSourceArray_[1].province)
            if (same(other->provinceID, row->provinceID)) other->isSelected = true;
        for (const Row& other : dataSourceArray_[sectionIndex].province)
            if (same(other->provinceID, row->provinceID)) {
                other->isSelected = true;
                if (!other->isProvince) addChoice(other->cityID);
            }
        return;
    }
    if (sectionIndex == 0) {
        // The nation-wide row clears every choice and every tick in sections 1 onward before its
        // own id is added.
        submitArray_.clear();
        for (qsizetype i = 1; i < dataSourceArray_.size(); ++i)
            for (const Row& other : dataSourceArray_[i].province) other->isSelected = false;
    } else if (sectionIndex == 1) {
        // A hot city ticks its twin in the letter section found by provinceWord and may complete
        // that province there.
        if (Section* letter = letterSection(row->provinceWord)) {
            for (const Row& other : letter->province)
                if (!other->isProvince && same(other->cityID, row->cityID))
                    other->isSelected = true;
            completeProvince(*letter, row->provinceID);
        }
    } else {
        // A city in a letter section ticks its hot twin, matched by cityID.
        for (const Row& other : dataSourceArray_[1].province)
            if (same(other->cityID, row->cityID)) other->isSelected = true;
    }
    addChoice(row->cityID);
    // The tapped section is checked for a province that is now complete; for section 1 this finds
    // no province row.
    if (sectionIndex != 0) completeProvince(dataSourceArray_[sectionIndex], row->provinceID);
}

void SelectRegionViewController::finish() {
    // Next can be used only while at least one id is chosen.
    setNextButtonEnabled(!submitArray_.isEmpty());
    tableView_->reloadData();
}

ViewController* SelectRegionViewController::makeNextStep() {
    return ClassRegistry::create("InviteMethodViewController");
}

void SelectRegionViewController::nextStep() {
    // Branch 1 sends only the comma-joined ids as "cityList"; for example, choices "12" and "34"
    // become "12,34".
    identityModel()->setCityList(submitArray_.join(","));
    callUpdateIdentityInfo("cityList", identityModel()->cityList());
}

void SelectRegionViewController::submit() {
    identityModel()->setCityList(submitArray_.join(","));
    callSaveIdentityInfo();
}

void SelectRegionViewController::callSaveIdentityInfo() {
    const std::shared_ptr<IdentityModel> record = identityModel();
    // The other branch sends all of its answers together; on success, the success screen is pushed
    // with the same identity model.
    WizardStepViewController::callSaveIdentityInfo({{"userName", record->userName()},
                                                    {"sex", record->sex()},
                                                    {"pdName", record->pdName()},
                                                    {"position", record->position()},
                                                    {"skuList", record->skuList()},
                                                    {"demand", record->demand()},
                                                    {"cityList", record->cityList()}},
                                                   "提交成功",
                                                   boundTo(this, [this](const QJsonObject&) {
                                                       auto* success = new SuccessViewController();
                                                       success->setIdentityModel(identityModel());
                                                       pushOrDelete(success);
                                                   }));
}
