/*
 * Shows a task's promotion area on a map, where areaLists_ is "0" for the whole country or a
 * comma-separated list of city codes. viewDidLoad builds the map, back and locate buttons, a
 * hidden city list with its sliding bar and the top picker, then fetches cities. checkJobArea
 * turns the codes into letter sections, and each reload asks DistrictSearch for the outline of
 * currentCityName_, which districtResult draws. When the stored city lies outside the range, a
 * dark mask covers the screen until the user views the range or leaves.
 */
#include "taskdetail/MapViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "cases/DetailViews.h"
#include "kits/LocationService.h"
#include "kits/MapView.h"
#include "market/CityRequestTool.h"
#include "platform/Animations.h"
#include "platform/Application.h"
#include "platform/BoundTo.h"
#include "platform/FillBackground.h"
#include "platform/Gestures.h"
#include "platform/LabelLine.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TextColor.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "services/AppImages.h"
#include "services/AppKeys.h"
#include "services/Fonts.h"
#include "services/HUDTool.h"
#include "services/Look.h"
#include "services/StringAWord.h"

namespace {
// The whole country is the single code "0"; an empty list means neither the country nor any city.
bool wholeCountry(const QString& areas) {
    return areas == QStringLiteral("0");
}

void boxed(QWidget* view) {
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QString("background:%1;border:1px solid %2;border-radius:%3px;")
                            .arg(look::kWhite, look::kLightSeparator)
                            .arg(look::kSmallCornerRadius));
}
}  // namespace

MapViewController::MapViewController(QObject* parent) : RootViewController(parent) {}

// Ends the map's work and cuts the location signals, so no location update arrives while this
// object is torn down.
MapViewController::~MapViewController() {
    if (mapView_) mapView_->viewWillDisappear();
    if (locService_) locService_->disconnect(this);
}

void MapViewController::viewDidLoad() {
    RootViewController::viewDidLoad();
    Application::shared().setStatusBarStyle(Application::StatusBarStyle::Default);
    DetailViews::setBackground(view(), look::kWhite);
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Kept as two facts, whether a city was stored at all and its text, because
    // isCurrentLocationInCircle checks both.
    hasCurrentCityID_ = defaults.hasKey(StoredKey::kCityID);
    currentCityID_ = storedText(StoredKey::kCityID);

    mapView_ = new MapView(view());
    mapView_->setObjectName("areaMapView");
    mapView_->setGeometry(0, 0, Screen::width(), Screen::height());
    // Zoom 6 for the whole country and 10 for a city; searhArea sets the same levels again on each
    // search.
    mapView_->setZoomLevel(wholeCountry(areaLists_) ? 6 : 10);
    mapView_->show();

    backButton_ = DetailViews::image(view(), "Mapback");
    backButton_->setObjectName("mapBackButton");
    boxed(backButton_);
    backButton_->setGeometry(10, 23, 36, 36);
    Gestures::onTap(backButton_, boundTo(this, [this] {
                        if (navigationController()) navigationController()->popViewController(true);
                    }));
    auto* locate = new QPushButton(mapView_);
    locate->setObjectName("mapLocateButton");
    locate->setFlat(true);
    locate->setIcon(AppImages::imageNamed("dingwei1"));
    locate->setIconSize(QSize(30, 30));
    locate->setGeometry(20, mapView_->height() - 50, 30, 30);
    connect(locate, &QPushButton::clicked, this, &MapViewController::locating);

    locService_ = new LocationService(this);
    connect(locService_, &LocationService::didUpdateUserLocation, this,
            [this](const GeoCoordinate& coordinate) {
                // Each fix is shown and centred once, then the service stops; locating restarts it
                // for one more fix.
                mapView_->updateLocationData(coordinate);
                mapView_->setCenterCoordinate(coordinate, true);
                locService_->stopUserLocationService();
            });
    locService_->startUserLocationService();
    mapView_->setShowsUserLocation(true);

    // The list and top bar must exist before getLocaCitiesList, since checkJobArea may run at once
    // from cached cities and touches topLabel_, cityTableView_ and the map. The mask comes last so
    // it lies above them all.
    creatAreaListView();
    addTopView();
    getLocaCitiesList();
    if (!isCurrentLocationInCircle()) creatOutSideMaskView();
}

void MapViewController::viewWillDisappear(bool animated) {
    RootViewController::viewWillDisappear(animated);
    Application::shared().setStatusBarStyle(Application::StatusBarStyle::LightContent);
}

void MapViewController::viewDidDisappear(bool animated) {
    RootViewController::viewDidDisappear(animated);
    // A late outline answer is dropped.
    if (districtSearch_) districtSearch_->disconnect(this);
}

void MapViewController::creatAreaListView() {
    const int w = Screen::width(), h = Screen::height();
    bgView_ = DetailViews::filled(view(), look::kPaleBackground);
    bgView_->setGeometry(0, 0, w, h);
    bgView_->hide();
    cityTableView_ = new TableView(TableView::StylePlain, view());
    cityTableView_->setObjectName("cityTableView");
    cityTableView_->setGeometry(0, look::kNavigationBarHeight, w, h - look::kNavigationBarHeight);
    cityTableView_->setBackgroundColor(Qt::transparent);
    cityTableView_->setSectionIndexColor(QColor(look::kTitleText));
    cityTableView_->setSectionIndexBackgroundColor(Qt::transparent);
    cityTableView_->setDataSource(this);
    cityTableView_->setDelegate(this);
    cityTableView_->hide();
}

void MapViewController::addTopView() {
    const int w = Screen::width();
    topView_ = new QWidget(view());
    topView_->setObjectName("mapTopView");
    boxed(topView_);
    topLabel_ =
        DetailViews::label(topView_, look::kRowFontSize, look::kGreyText, QStringLiteral("请选择"));
    topLabel_->setObjectName("mapTopLabel");
    topLabel_->setStyleSheet("border:none;background:transparent;");
    QLabel* arrow = DetailViews::image(topView_, "xiala");
    arrow->setObjectName("mapTopArrow");
    arrow->setStyleSheet("border:none;background:transparent;");
    placeTopView();
    Gestures::onTap(topView_, [this] { topViewTap(); });

    areaChooseNaviBar_ = new QWidget(view());
    areaChooseNaviBar_->setObjectName("areaChooseNaviBar");
    // Starts one bar height above the screen, out of sight; topViewTap slides it down to y 0 and
    // cancleClick slides it back up.
    areaChooseNaviBar_->setGeometry(0, -look::kNavigationBarHeight, w, look::kNavigationBarHeight);
    QLabel* title = DetailViews::label(areaChooseNaviBar_, look::kHeadlineFontSize, look::kBodyText,
                                       QStringLiteral("请选择可推广城市"));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(0, 32, w, 20);
    QPushButton* cancel =
        DetailViews::button(areaChooseNaviBar_, QStringLiteral("取消"), look::kBrandOrange,
                            look::kPaleBackground, look::kRowFontSize);
    cancel->setObjectName("areaChooseCancleButton");
    cancel->setGeometry(w - 65, 23, 55, 36);
    connect(cancel, &QPushButton::clicked, this, &MapViewController::cancleClick);
}

void MapViewController::placeTopView() {
    const int w = Screen::width();
    const QFontMetrics metrics(Fonts::systemFont(look::kRowFontSize));
    // The label is as wide as LabelLine::advance reports plus 2, never more than the screen width
    // less 155; the box adds 10 before and 33 after for the arrow. Example: width 375 and a
    // 60-wide text give labelWidth 62, boxWidth 105, the box at x 135 and the arrow at x 82 inside
    // it.
    const int labelWidth =
        std::min(LabelLine::advance(metrics, topLabel_->text(), w - 155) + 2, w - 155);
    const int boxWidth = 10 + labelWidth + 33;
    topView_->setGeometry((w - boxWidth) / 2, 23, boxWidth, 36);
    topLabel_->setGeometry(10, 0, labelWidth, 36);
    if (auto* arrow = topView_->findChild<QLabel*>("mapTopArrow"))
        arrow->setGeometry(10 + labelWidth + 10, 14, 12, 8);
}

void MapViewController::getLocaCitiesList() {
    CityRequestTool* tool = CityRequestTool::sharedInstance();
    // The callback is set before the cache is read, so a list arriving later still reaches
    // checkJobArea; cached cities build the list at once as well.
    tool->setCityRequestCallBack(this, [this](const QList<WorkCityModel>& cities) {
        cityArray_ = cities;
        checkJobArea();
    });
    cityArray_ = tool->allCities();
    if (!cityArray_.isEmpty()) checkJobArea();
}

void MapViewController::checkJobArea() {
    QList<WorkCityModel> list;
    if (wholeCountry(areaLists_)) {
        // The whole country becomes a single section "Q" with one entry, and the outline searched
        // for is the country's name rather than a city's.
        WorkCityModel country;
        country.bdcode = "-1";
        country.name = QStringLiteral("全国");
        country.nameen = "quanguo";
        awordArray_ = {"Q"};
        areaArray_ = {{country}};
        topLabel_->setText(QStringLiteral("全国"));
        placeTopView();
        currentCityName_ = QStringLiteral("中国");
        reloadCityTable();
        return;
    }
    if (!areaLists_.isEmpty()) {
        // Codes are taken in the order of areaLists_, and each takes the first city with that
        // bdcode. A city whose name is already listed is skipped, so two codes naming one city
        // show once, and a code with no city is dropped.
        for (const QString& code : areaLists_.split(',')) {
            for (WorkCityModel& city : cityArray_) {
                if (city.bdcode != code) continue;
                city.aWord =
                    city.nameen.isEmpty() ? QString() : stringAWord::AWordOfString(city.nameen);
                // Only a code that is both in the range and the stored city sets the top label and
                // the name to search; otherwise currentCityName_ keeps its earlier value.
                if (hasCurrentCityID_ && code == currentCityID_) {
                    currentCityName_ = city.name;
                    topLabel_->setText(city.name);
                    placeTopView();
                }
                const bool known =
                    std::any_of(list.begin(), list.end(),
                                [&](const WorkCityModel& c) { return c.name == city.name; });
                if (!known) list.append(city);
                break;
            }
        }
    }
    sortCities(list);
    reloadCityTable();
}

void MapViewController::sortCities(const QList<WorkCityModel>& cities) {
    awordArray_.clear();
    areaArray_.clear();
    // Only an aWord that is exactly one capital letter A to Z is placed; a city with an empty or
    // other aWord falls in no section. awordArray_ and areaArray_ stay index-aligned, section i
    // holding the cities of letter awordArray_[i].
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        QList<WorkCityModel> section;
        for (const WorkCityModel& city : cities)
            if (city.aWord == QString(QChar(letter))) section.append(city);
        if (section.isEmpty()) continue;
        awordArray_.append(QString(QChar(letter)));
        areaArray_.append(section);
    }
}

void MapViewController::reloadCityTable() {
    cityTableView_->reloadData();
    searhArea(currentCityName_);
}

void MapViewController::searhArea(const QString& name) {
    // A new search replaces the old one; the old object is disconnected before deleteLater, so its
    // late answer never redraws the map.
    mapView_->setZoomLevel(wholeCountry(areaLists_) ? 6 : 10);
    if (districtSearch_) {
        districtSearch_->disconnect(this);
        districtSearch_->deleteLater();
    }
    districtSearch_ = new DistrictSearch(this);
    connect(districtSearch_, &DistrictSearch::onGetDistrictResult, this,
            &MapViewController::districtResult);
    districtSearch_->districtSearch(name);
}

void MapViewController::districtResult(const DistrictResult& result, int errorCode) {
    // Overlays are cleared before the error check, so a failed search leaves the map with no
    // outline.
    mapView_->removeOverlays();
    if (errorCode != 0) {
        HUDTool::showErrorOnTheWindow(QStringLiteral("解析错误，请重试"), 1.0);
        return;
    }
    mapView_->setCenterCoordinate(result.center, false);
    const bool country = wholeCountry(areaLists_);
    for (const QString& path : result.paths) {
        MapOverlay overlay;
        overlay.kind = country ? MapOverlay::Kind::Polyline : MapOverlay::Kind::Polygon;
        for (const QString& point : path.split(';')) {
            const QStringList parts = point.split(',');
            if (parts.size() != 2) continue;
            overlay.coordinates.append(
                MapPoint::toCoordinate(parts[0].toDouble(), parts[1].toDouble()));
        }
        // An outline without a point draws nothing and is left out.
        if (overlay.coordinates.isEmpty()) continue;
        overlay.strokeColor = QColor::fromRgbF(1.0, 0.0, 0.0, 0.8);
        overlay.fillColor = QColor::fromRgbF(1.0, 0.0, 0.0, 0.1);
        overlay.lineWidth = country ? 2.0 : 1.0;
        mapView_->addOverlay(overlay);
    }
}

bool MapViewController::isCurrentLocationInCircle() const {
    // For the whole country any stored city other than empty or "0" counts as inside; for a list,
    // the stored city must equal one of its codes exactly.
    if (wholeCountry(areaLists_))
        return hasCurrentCityID_ && !currentCityID_.isEmpty() && currentCityID_ != "0";
    if (areaLists_.isEmpty() || !hasCurrentCityID_) return false;
    return areaLists_.split(',').contains(currentCityID_);
}

void MapViewController::creatOutSideMaskView() {
    const int w = Screen::width(), h = Screen::height();
    maskView_ = new QWidget(view());
    maskView_->setObjectName("outsideMaskView");
    maskView_->setGeometry(0, 0, w, h);
    fillBackground(maskView_, QColor(0, 0, 0, int(0.8 * 255)));
    QLabel* warn = DetailViews::image(maskView_, "warn");
    warn->setGeometry(w / 2 - 30, h / 2 - 80 - 30, 60, 60);
    QLabel* text = DetailViews::label(maskView_, look::kTitleFontSize, look::kWhite,
                                      QStringLiteral("您当前不在可推广区域内"));
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(0, h / 2 - 15 - 12, w, 25);
    QPushButton* look = DetailViews::button(maskView_, QStringLiteral("查看可推广区域"),
                                            look::kWhite, look::kBrandOrange, look::kBodyFontSize);
    look->setGeometry(w / 2 - 71, h / 2 + 40 - 20, 142, 40);
    QPushButton* back = DetailViews::button(maskView_, QStringLiteral("返回"), look::kWhite,
                                            "#5E5E5E", look::kBodyFontSize);
    back->setGeometry(w / 2 - 71, h / 2 + 100 - 20, 142, 40);
    connect(look, &QPushButton::clicked, this, boundTo(this, [this] {
                // The mask is removed for good once the user asks to see the range; it is only
                // made again when the screen's view loads anew.
                maskView_->hide();
                maskView_->deleteLater();
                maskView_ = nullptr;
                topViewTap();
            }));
    connect(back, &QPushButton::clicked, this, boundTo(this, [this] {
                if (navigationController()) navigationController()->popViewController(true);
            }));
    maskView_->show();
    maskView_->raise();
}

void MapViewController::locating() {
    // Zoom 17 for a close view of the user's position; the next fix centres the map and stops the
    // service again.
    mapView_->setZoomLevel(17);
    locService_->startUserLocationService();
}

// The raise order stacks the backdrop, then the list, then the sliding bar on top; the back button
// and top picker hide while the list is open.
void MapViewController::topViewTap() {
    bgView_->show();
    cityTableView_->show();
    bgView_->raise();
    cityTableView_->raise();
    areaChooseNaviBar_->raise();
    backButton_->hide();
    topView_->hide();
    Animations::animate(areaChooseNaviBar_, "geometry",
                        QRect(0, 0, Screen::width(), look::kNavigationBarHeight), 300);
}

void MapViewController::cancleClick() {
    // The label shows the country text in whole-country mode, the chosen city's name otherwise,
    // and the placeholder when no name is set. The list hides only once the bar's 300 ms slide out
    // ends.
    QString text = wholeCountry(areaLists_) ? QStringLiteral("全国") : currentCityName_;
    if (currentCityName_.isEmpty()) text = QStringLiteral("请选择");
    topLabel_->setText(text);
    placeTopView();
    backButton_->show();
    topView_->show();
    Animations::animate(
        areaChooseNaviBar_, "geometry",
        QRect(0, -look::kNavigationBarHeight, Screen::width(), look::kNavigationBarHeight), 300,
        boundTo(this, [this] {
            cityTableView_->hide();
            bgView_->hide();
        }));
}

int MapViewController::numberOfSectionsInTableView(TableView*) {
    return int(awordArray_.size());
}

int MapViewController::numberOfRowsInSection(TableView*, int section) {
    // value() gives an empty list for an index outside areaArray_, so an unknown section reports
    // zero rows.
    return int(areaArray_.value(section).size());
}

TableCell* MapViewController::cellForRowAtIndexPath(TableView* tableView,
                                                    const IndexPath& indexPath) {
    TableCell* cell = tableView->dequeueReusableCellWithIdentifier("CityCell");
    if (!cell) cell = new TableCell(TableCell::StyleDefault, "CityCell");
    cell->setSelectionStyle(TableCell::SelectionStyleNone);
    cell->textLabel()->setText(areaArray_.value(indexPath.section).value(indexPath.row).name);
    cell->textLabel()->setFont(Fonts::systemFont(look::kRowFontSize));
    setTextColor(cell->textLabel(), QColor(look::kBodyText));
    return cell;
}

QStringList MapViewController::sectionIndexTitlesForTableView(TableView*) {
    return awordArray_;
}

QWidget* MapViewController::viewForHeaderInSection(TableView*, int section) {
    QLabel* header = DetailViews::label(nullptr, look::kTitleFontSize, look::kDarkText,
                                        QStringLiteral("    ") + awordArray_.value(section));
    DetailViews::setBackground(header, look::kSeparator);
    header->resize(Screen::width() + 2, 30);
    return header;
}

qreal MapViewController::heightForHeaderInSection(TableView*, int) {
    return 30;
}
qreal MapViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return 50;
}

void MapViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    // A copy of the city is taken, and currentCityName_ is set before cancleClick, which reads it
    // for the label; the outline search then runs for the chosen name.
    const WorkCityModel city = areaArray_.value(indexPath.section).value(indexPath.row);
    currentCityName_ = city.name;
    cancleClick();
    searhArea(city.name);
}
