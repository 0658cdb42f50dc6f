#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "market/WorkCityModel.h"
#include "services/Sender.h"

// The service's city list ("Frame/GetCityOrder"): fetched at most once a day, kept in
// "City.plist" in the caches folder, and the look-ups between city names and the map
// service's city codes.
//
// Every holder of a city-list block is told of each list a fetch brings, whoever started
// the fetch; a holder's block goes with the holder. A long list is read into models and
// archived on a worker thread.
class CityRequestTool : public QObject {
    Q_OBJECT
public:
    using CityRequestCallBack = std::function<void(const QList<WorkCityModel>& cities)>;

    static CityRequestTool* sharedInstance();
    static void resetForTesting();

    // Asks the server for the list; a list with cities replaces the stored one.
    void getCityList();
    // The stored list at once; on a new day, or with no stored cities, also a fetch.
    QList<WorkCityModel> allCities();
    // Stores the list and today's date.
    void archiverCityArray(const QList<WorkCityModel>& cities);
    // The stored list; empty when the file is missing or not a valid list.
    QList<WorkCityModel> getLocalCityArray() const;
    // The name of the city with the code, "" when none has it.
    QString checkCityForCityID(const QString& cityCode);
    // The code of the city with the name, "0" when none has it.
    QString checkCityIDForCity(const QString& cityName);
    // The code of the named city in `cities` (the last of equal names wins), else "0".
    static QString cityIDForCity(const QList<WorkCityModel>& cities, const QString& cityName);

    // Sets `owner`'s block (replacing its earlier one; an empty block removes it).
    void setCityRequestCallBack(QObject* owner, CityRequestCallBack callBack);

    // <caches>/City.plist
    static QString cityFilePath();

private:
    CityRequestTool() = default;
    // A fetched list as models, and its archive ready to be written.
    struct ReadCities {
        QList<WorkCityModel> cities;
        QByteArray archive;
    };
    // Reads a list; touches nothing shared, so it may run on a worker thread.
    static ReadCities readCities(const QJsonArray& list);
    // Stores a list with cities and tells the holders.
    void received(const ReadCities& read);
    // Writes the archive and today's date.
    void storeArchive(const QByteArray& archive);
    struct Holder {
        QPointer<QObject> owner;
        CityRequestCallBack callBack;
    };
    void deliver(const QList<WorkCityModel>& cities);
    // The `result` field of the last city whose `key` field equals `value`, else `fallback`.
    static QString find(const QList<WorkCityModel>& cities, QString WorkCityModel::*key,
                        const QString& value, QString WorkCityModel::*result,
                        const QString& fallback);
    QList<Holder> holders_;
    // The fetches belong to this tool, which lives as long as the app, and not to the screen
    // that asked: a list on the way is stored even when its picker has closed.
    Sender api_;
};
