/*
 * Lets the user choose up to WorkCityModel::kMostChosen cities where they take orders. viewDidLoad
 * adds a save button and requests the city list. The answer is parsed into models and grouped by
 * sortCities into a hot group and letter groups, and only then does setupUI build the count label
 * and the table. Section 0 is a fixed location row, and section n shows the group named
 * sectionArray_[n - 1]. The selection lives in selectArray_ as objects keyed by cityCode. Saving
 * joins their codes and hands the chosen array to jbCitiesSaveCallBack_.
 */
#include "account/WorkCityViewController.h"

#include <QJsonObject>
#include <QUrl>
#include <algorithm>

#include "account/AccountBar.h"
#include "account/ProfileUpdate.h"
#include "market/LocationTool.h"
#include "market/WorkCityModel.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/JsonValue.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "services/ColorHex.h"
#include "services/Envelope.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/StringAWord.h"
#include "services/VTAlertView.h"
#include "shell/CustomNaviBar.h"

namespace {
constexpr const char* kCityCellIdentifier = "CityCell";
constexpr const char* kHotTitle = "热门城市";
// Height of the count bar under the navigation bar.
constexpr int kCountHeight = 40;
// Height of each group header, the hot one included.
constexpr int kCityLetterHeight = 30;
}  // namespace

WorkCityViewController::WorkCityViewController(QObject* parent) : RootViewController(parent) {}

void WorkCityViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    AccountBar::creatWithBack(this, "可接单地点");
    // Before the list arrives, listShown_ is false, so this button only shows the "not chosen"
    // toast.
    customNavBar()->creatSaveButtonWithBlock(boundTo(this, [this] { chargePositionSetting(); }));
    getCityList();
}

void WorkCityViewController::getCityList() {
    // A refusal shows also after the user left.
    api_.post("Frame/GetCityOrder", QJsonObject())
        .overlay()
        .detached()
        .refusalText("获取城市列表失败,请重试!")
        .done([this](const QJsonObject& answer) {
            const QJsonValue list = Envelope::payload(answer);
            // A payload that is not an array builds no table, and the save stays refused.
            if (!list.isArray()) return;
            QList<WorkCityModel> cities;
            // Entries that are not objects are skipped.
            for (const QJsonValue city : list.toArray())
                if (city.isObject())
                    cities.append(WorkCityModel::cityModelWithDic(city.toObject()));
            sortCities(cities);
            setupUI();
        });
}

void WorkCityViewController::sortCities(const QList<WorkCityModel>& cities) {
    // Both containers are cleared first, so a second call does not keep groups from the first.
    cityDic_.clear();
    sectionArray_.clear();
    QList<WorkCityModel> all = cities;
    QList<WorkCityModel> hot;
    for (WorkCityModel& city : all) {
        // A hotStr of "1" puts a copy of the city into the hot group as well as its letter group.
        if (city.hotStr == QLatin1String("1")) hot.append(city);
        // A city without a Latin name has no letter and shows under none.
        city.aWord = stringAWord::AWordOfString(city.nameen);
    }
    // stable_sort keeps the server's order for cities that compareCity ranks equal.
    std::stable_sort(hot.begin(), hot.end(), [](const WorkCityModel& a, const WorkCityModel& b) {
        return a.compareCity(b) < 0;
    });
    cityDic_.insert(kHotTitle, hot);
    // Every letter gets an entry in cityDic_, even when empty, but only letters with cities become
    // sections. For example, cities under B and S only give ["热门城市", "B", "S"].
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const QString title(QChar::fromLatin1(letter));
        QList<WorkCityModel> under;
        for (const WorkCityModel& city : all)
            if (city.aWord == title) under.append(city);
        cityDic_.insert(title, under);
        if (!under.isEmpty()) sectionArray_.append(title);
    }
    // The hot group always comes first among the city sections.
    sectionArray_.prepend(kHotTitle);
}

void WorkCityViewController::setupUI() {
    // The selection starts from the array handed in by setCityArray.
    selectArray_ = cityArray_;
    // From here on saving is allowed.
    listShown_ = true;
    titleLabel_ = new Label(view());
    titleLabel_->setObjectName("countLabel");
    titleLabel_->setGeometry(0, look::kNavigationBarHeight, Screen::width(), kCountHeight);
    titleLabel_->setAlignment(Qt::AlignCenter);
    titleLabel_->setFont(Fonts::systemFont(look::kBodyFontSize));
    titleLabel_->setStyleSheet(QString("background: %1;").arg(look::kPageBackground));
    titleLabel_->show();
    setTitleWithString(countText());

    const int top = look::kNavigationBarHeight + kCountHeight;
    tableView_ = new TableView(TableView::StylePlain, view());
    tableView_->setObjectName("cityTable");
    tableView_->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    tableView_->registerCell(kCityCellIdentifier, [](const QString& identifier) {
        auto* cell = new TableCell(TableCell::StyleDefault, identifier);
        cell->setSelectionStyle(TableCell::SelectionStyleNone);
        cell->textLabel()->setFont(Fonts::systemFont(look::kRowFontSize));
        cell->textLabel()->setStyleSheet(QString("color: %1;").arg(look::kBodyText));
        return cell;
    });
    // The table fills the screen below the count bar.
    tableView_->setGeometry(0, top, Screen::width(), Screen::height() - top);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->show();
    tableView_->reloadData();
}

QString WorkCityViewController::countText() const {
    // The +1 counts the fixed location row, so two chosen cities read "已选 3/3 个".
    return QString("已选 %1/3 个").arg(selectArray_.size() + 1);
}

void WorkCityViewController::setTitleWithString(const QString& text) {
    // The first occurrence of the count is drawn in orange.
    const QString count = QString::number(selectArray_.size() + 1);
    const qsizetype at = text.indexOf(count);
    QString html = text.toHtmlEscaped();
    // The parts around the count are escaped separately, so the inserted span itself stays markup.
    if (at >= 0)
        html = text.left(at).toHtmlEscaped() +
               QString("<span style=\"color:%1;\">").arg(look::kBrandOrange) + count + "</span>" +
               text.mid(at + count.size()).toHtmlEscaped();
    titleLabel_->setMarkup(html);
}

int WorkCityViewController::selectedIndexOf(const WorkCityModel& city) const {
    // Matches a city by the text of the stored cityCode against bdcode. Returns -1 when the city
    // is not chosen.
    for (int i = 0; i < selectArray_.size(); ++i)
        if (JsonValue::describe(selectArray_.at(i).toObject().value("cityCode")) == city.bdcode)
            return i;
    return -1;
}

int WorkCityViewController::numberOfSectionsInTableView(TableView*) {
    // One extra section for the location row.
    return int(sectionArray_.size()) + 1;
}

int WorkCityViewController::numberOfRowsInSection(TableView*, int section) {
    if (section == 0) return 1;
    // Section n reads group n - 1. A missing group gives an empty list and so no rows.
    return int(cityDic_.value(sectionArray_.value(section - 1)).size());
}

TableCell* WorkCityViewController::cellForRowAtIndexPath(TableView* tableView,
                                                         const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier(kCityCellIdentifier);
    if (indexPath.section == 0) {
        // The location row is always checked and cannot be toggled; didSelectRowAtIndexPath
        // ignores it.
        cell->textLabel()->setText("以手机定位为准");
        cell->setAccessoryType(TableCell::AccessoryCheckmark);
        return cell;
    }
    const WorkCityModel city =
        cityDic_.value(sectionArray_.value(indexPath.section - 1)).value(indexPath.row);
    cell->textLabel()->setText(city.name);
    cell->setAccessoryType(selectedIndexOf(city) >= 0 ? TableCell::AccessoryCheckmark
                                                      : TableCell::AccessoryNone);
    return cell;
}

qreal WorkCityViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return look::kRowHeight;
}

qreal WorkCityViewController::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 0 : kCityLetterHeight;
}

QWidget* WorkCityViewController::viewForHeaderInSection(TableView*, int section) {
    if (section == 0) return nullptr;
    // Wider than the screen by a point on each side, so only the top and bottom borders show.
    auto* holder = new QWidget();
    holder->resize(Screen::width(), kCityLetterHeight);
    // The four spaces indent the letter inside the bordered label.
    auto* label = new Label("    " + sectionArray_.value(section - 1), holder);
    label->setGeometry(-1, 0, Screen::width() + 2, kCityLetterHeight);
    label->setFont(Fonts::systemFont(look::kTitleFontSize));
    label->setStyleSheet(QString("QLabel { background: %1; color: %2; border: 1px solid %3; }")
                             .arg(look::kPageBackground)
                             .arg(look::kDarkText)
                             .arg(look::kSeparator));
    return holder;
}

void WorkCityViewController::didSelectRowAtIndexPath(TableView* tableView,
                                                     const IndexPath& indexPath) {
    if (indexPath.section == 0) return;
    const WorkCityModel city =
        cityDic_.value(sectionArray_.value(indexPath.section - 1)).value(indexPath.row);
    const int chosen = selectedIndexOf(city);
    // A tap on a chosen city removes it. A tap on any other city adds it, unless the limit is
    // reached, in which case the tap silently does nothing.
    if (chosen >= 0) {
        selectArray_.removeAt(chosen);
    } else {
        if (selectArray_.size() >= WorkCityModel::kMostChosen) return;
        // The code is stored as an integer made from bdcode, together with the shown name.
        selectArray_.append(QJsonObject{{"cityCode", JsonValue::integerValue(city.bdcode)},
                                        {"cityName", city.name}});
    }
    // The reload refreshes the checkmarks, and the count text is redrawn for the new size.
    tableView->reloadData();
    setTitleWithString(countText());
}

void WorkCityViewController::chargePositionSetting() {
    // Refuses while the list has not loaded or no city is chosen, with a toast lasting 1.0 second.
    if (!listShown_ || selectArray_.isEmpty()) {
        HUDTool::showErrorOnTheWindow("尚未选择工作城市，无法保存", 1.0);
        return;
    }
    // With location on, the choice saves at once. Otherwise "忽略" (index 0) saves anyway and "去设置"
    // opens the settings without saving.
    if (LocationTool::isOpenPositioning()) {
        saveSelectCities();
        return;
    }
    auto* alert = new VTAlertView(
        "定位服务未开启", "我们发现您的GPS关闭了，这样做有些任务无法提交，会损失您的经济利益", 1, 0,
        view(), {"忽略", "去设置"});
    alert->setButtonColor(colorHex::colorWithHexString(look::kLightGreyText), 0);
    alert->setButtonColor(colorHex::colorWithHexString(look::kSystemBlue), 1);
    alert->showWithCompletion(boundTo(this, [this](VTAlertView*, qint64 index) {
        if (index == 0)
            saveSelectCities();
        else
            Application::shared().openURL(QUrl(Application::kOpenSettingsURLString));
    }));
}

void WorkCityViewController::saveSelectCities() {
    QStringList codes;
    // Codes are joined with commas, for example "12,34".
    for (const QJsonValue city : selectArray_)
        codes.append(JsonValue::describe(city.toObject().value("cityCode")));
    // The callback and the array are captured by value, so the completion reads no member of this
    // screen.
    const QJsonArray chosen = selectArray_;
    ProfileUpdate::saveAndPop(this, api_, "userJdAddress", codes.join(','),
                              [callBack = jbCitiesSaveCallBack_, chosen] {
                                  if (callBack) callBack(chosen);
                              });
}
