/*
 * Fetches the city list from the server, turns it into WorkCityModel values, stores it as compact
 * JSON in the caches file with today's date in UserDefaults, and hands each fetched list to every
 * live holder's block. Answers shorter than kReadAsideEntries are read on the calling thread.
 * Longer ones are read on a QtConcurrent worker and finish on this object's thread through a
 * QFutureWatcher. The look-up methods read the stored file on each call and start a fetch when it
 * yields no cities, so their first answer may be the fallback.
 */
#include "market/CityRequestTool.h"

#include <QDate>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent>

#include "platform/FileWriteQueue.h"
#include "platform/Home.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "services/AppKeys.h"
#include "services/Envelope.h"
#include "services/ProgressHUD.h"
#include "services/VTNetworkingTool.h"

namespace {
// Lists at least this long are read into models on a worker thread.
constexpr qsizetype kReadAsideEntries = 1000;

// Day text compared in allCities(); a stored list stays fresh until the calendar day changes.
QString today() {
    return QDate::currentDate().toString("yyyy-MM-dd");
}
}  // namespace

CityRequestTool* CityRequestTool::sharedInstance() {
    // Created on first use; resetForTesting() drops it, so the next call builds a new one.
    return SingleInstance<CityRequestTool>::get([] { return new CityRequestTool(); });
}

void CityRequestTool::resetForTesting() {
    SingleInstance<CityRequestTool>::reset();
}

QString CityRequestTool::cityFilePath() {
    return Home::caches() + "/City.plist";
}

void CityRequestTool::getCityList() {
    api_.postWithHost(VTNetworkingTool::apiHost(), "Frame/GetCityOrder", std::nullopt)
        .refusalText(QStringLiteral("获取城市列表失败,请重试!"))
        .done([this](const QJsonObject& answer) {
            const QJsonValue payload = Envelope::payload(answer);
            // A payload that is not an array is ignored, so neither the store nor any holder hears
            // of that answer.
            if (!payload.isArray()) return;
            const QJsonArray list = payload.toArray();
            // For example, 300 entries are read right here, while 1000 or more go to a worker.
            if (list.size() < kReadAsideEntries) {
                received(readCities(list));
                return;
            }
            // A long list is read and archived aside, so the screen keeps moving meanwhile.
            auto* watcher = new QFutureWatcher<ReadCities>(this);
            connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
                // deleteLater rather than delete, because the watcher is still emitting finished
                // while this runs.
                watcher->deleteLater();
                received(watcher->result());
            });
            // The list is captured by value, so the worker reads its own copy and touches no
            // member.
            watcher->setFuture(QtConcurrent::run([list] { return readCities(list); }));
        });
}

CityRequestTool::ReadCities CityRequestTool::readCities(const QJsonArray& list) {
    ReadCities read;
    QJsonArray archive;
    for (const auto& element : list) {
        if (!element.isObject()) continue;
        read.cities.append(WorkCityModel::cityModelWithDic(element.toObject()));
        // Each model is re-encoded with encodeWithCoder, which is the form getLocalCityArray
        // decodes through initWithCoder.
        archive.append(read.cities.last().encodeWithCoder());
    }
    read.archive = QJsonDocument(archive).toJson(QJsonDocument::Compact);
    return read;
}

void CityRequestTool::received(const ReadCities& read) {
    // An empty list leaves the stored file and date alone, but holders are still told, with an
    // empty list.
    if (!read.cities.isEmpty()) storeArchive(read.archive);
    deliver(read.cities);
}

void CityRequestTool::deliver(const QList<WorkCityModel>& cities) {
    // Holders whose owner has been destroyed have a null QPointer and are dropped first.
    holders_.removeIf([](const Holder& h) { return !h.owner; });
    // A block may set blocks of its own; it runs on a copy of the list of holders.
    const QList<Holder> holders = holders_;
    for (const Holder& holder : holders)
        if (holder.owner) holder.callBack(cities);
}

QList<WorkCityModel> CityRequestTool::allCities() {
    QList<WorkCityModel> cities = getLocalCityArray();
    const bool fresh = storedText(StoredKey::kCityRequestDateStr) == today();
    // A stale or empty store starts a fetch, but the stored list, which may be old or empty, is
    // returned at once; the fetched list arrives only through the holders' blocks.
    if (!fresh || cities.isEmpty()) getCityList();
    return cities;
}

void CityRequestTool::archiverCityArray(const QList<WorkCityModel>& cities) {
    QJsonArray archive;
    for (const WorkCityModel& city : cities) archive.append(city.encodeWithCoder());
    storeArchive(QJsonDocument(archive).toJson(QJsonDocument::Compact));
}

void CityRequestTool::storeArchive(const QByteArray& archive) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The date is written first and then the file write is queued.
    defaults.setObject(today(), StoredKey::kCityRequestDateStr);
    defaults.synchronize();
    FileWriteQueue::shared().write(cityFilePath(), archive);
}

QList<WorkCityModel> CityRequestTool::getLocalCityArray() const {
    const std::optional<QByteArray> bytes = FileWriteQueue::shared().read(cityFilePath());
    if (!bytes) return {};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isArray()) return {};
    QList<WorkCityModel> cities;
    for (const auto& element : document.array()) {
        const auto city =
            element.isObject() ? WorkCityModel::initWithCoder(element.toObject()) : std::nullopt;
        // One entry that fails to decode discards the whole stored list, so callers get either
        // every city or none.
        if (!city) return {};
        cities.append(*city);
    }
    return cities;
}

QString CityRequestTool::find(const QList<WorkCityModel>& cities, QString WorkCityModel::*key,
                              const QString& value, QString WorkCityModel::*result,
                              const QString& fallback) {
    QString found = fallback;
    // There is no early exit, so the last match wins; e.g. with two cities of the same name, the
    // second one's code is returned.
    for (const WorkCityModel& city : cities)
        if (city.*key == value) found = city.*result;
    return found;
}

QString CityRequestTool::cityIDForCity(const QList<WorkCityModel>& cities,
                                       const QString& cityName) {
    return find(cities, &WorkCityModel::name, cityName, &WorkCityModel::bdcode,
                QStringLiteral("0"));
}

QString CityRequestTool::checkCityForCityID(const QString& cityCode) {
    QList<WorkCityModel> cities = getLocalCityArray();
    if (cities.isEmpty()) {
        getCityList();
        // With nothing stored, a fetch starts and "" is returned now; a later call can answer once
        // the list is stored.
        return QStringLiteral("");
    }
    return find(cities, &WorkCityModel::bdcode, cityCode, &WorkCityModel::name, QStringLiteral(""));
}

QString CityRequestTool::checkCityIDForCity(const QString& cityName) {
    QList<WorkCityModel> cities = getLocalCityArray();
    if (cities.isEmpty()) {
        getCityList();
        return QStringLiteral("0");
    }
    return cityIDForCity(cities, cityName);
}

void CityRequestTool::setCityRequestCallBack(QObject* owner, CityRequestCallBack callBack) {
    // A null owner is ignored, since its holder would be dropped at the next delivery anyway.
    if (!owner) return;
    // Each owner keeps at most one holder: its earlier entry is removed along with any whose owner
    // is gone, and an empty callBack leaves it with none.
    holders_.removeIf([owner](const Holder& h) { return !h.owner || h.owner == owner; });
    if (callBack) holders_.append({owner, std::move(callBack)});
}
