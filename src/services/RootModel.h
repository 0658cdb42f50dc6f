#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>

// Base of the data models: fills itself from a JSON object through a table of
// (key, member) pairs; keys without a member are skipped.
//
//   class CityModel : public RootModel {
//   public:
//       QString name; qint64 id = 0;
//   protected:
//       const QList<Field>& fields() const override {
//           static const QList<Field> table{bind("name", &CityModel::name),
//                                           bind("id", &CityModel::id)};
//           return table;
//       }
//   };
class RootModel {
public:
    virtual ~RootModel() = default;

    void setValuesForKeysWithDictionary(const QJsonObject& dictionary);

protected:
    struct Field {
        // Keys are literals; looking them up as Latin-1 compares the stored keys directly.
        QLatin1StringView key;
        std::function<void(RootModel&, const QJsonValue&)> assign;
    };
    // The table of the model's class, made once.
    virtual const QList<Field>& fields() const = 0;

    // Text members take strings as they are and the "%@" text of numbers and booleans;
    // null leaves an empty text; arrays and objects leave the member unchanged.
    template <class M>
    static Field bind(const char* key, QString M::*member) {
        return {QLatin1StringView(key), [member](RootModel& model, const QJsonValue& v) {
                    assignText(static_cast<M&>(model).*member, v);
                }};
    }
    // Integer members take numbers and the leading integer of strings; other values 0.
    template <class M>
    static Field bind(const char* key, qint64 M::*member) {
        return {QLatin1StringView(key), [member](RootModel& model, const QJsonValue& v) {
                    assignInteger(static_cast<M&>(model).*member, v);
                }};
    }
    template <class M>
    static Field bind(const char* key, double M::*member) {
        return {QLatin1StringView(key), [member](RootModel& model, const QJsonValue& v) {
                    assignDouble(static_cast<M&>(model).*member, v);
                }};
    }
    // Raw members keep the JSON value as it came.
    template <class M>
    static Field bind(const char* key, QJsonValue M::*member) {
        return {QLatin1StringView(key), [member](RootModel& model, const QJsonValue& v) {
                    static_cast<M&>(model).*member = v;
                }};
    }

private:
    static void assignText(QString& member, const QJsonValue& value);
    static void assignInteger(qint64& member, const QJsonValue& value);
    static void assignDouble(double& member, const QJsonValue& value);
};
