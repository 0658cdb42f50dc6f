#include "market/HomeOrderModel.h"

#include "taskdetail/OrderHeaderModel.h"

namespace {
// The number fields by key, in the order the detail's model takes them.
struct NumberField {
    const char* key;
    QString OrderHeaderModel::*target;
    qint64 HomeOrderModel::*source;
};
const NumberField kNumbers[] = {
    {"totlecount", &OrderHeaderModel::totlecount, &HomeOrderModel::totlecount},
    {"count", &OrderHeaderModel::count, &HomeOrderModel::count},
    {"limit", &OrderHeaderModel::limit, &HomeOrderModel::limit},
    {"cpid", &OrderHeaderModel::cpid, &HomeOrderModel::cpid},
    {"havegrid", &OrderHeaderModel::havegrid, &HomeOrderModel::havegrid},
    {"pid", &OrderHeaderModel::pid, &HomeOrderModel::pid},
    {"inside", &OrderHeaderModel::inside, &HomeOrderModel::inside},
    {"pcompid", &OrderHeaderModel::pcompid, &HomeOrderModel::pcompid},
    {"isStop", &OrderHeaderModel::isStop, &HomeOrderModel::isStop},
};

// The text of a number the task came without.
constexpr QLatin1StringView kMissingNumber("(null)");

const std::pair<QString OrderHeaderModel::*, QString HomeOrderModel::*> kTexts[] = {
    {&OrderHeaderModel::pname, &HomeOrderModel::pname},
    {&OrderHeaderModel::skuname, &HomeOrderModel::skuname},
    {&OrderHeaderModel::commdesc, &HomeOrderModel::commdesc},
    {&OrderHeaderModel::endtime, &HomeOrderModel::endtime},
    {&OrderHeaderModel::starttime, &HomeOrderModel::starttime},
    {&OrderHeaderModel::cities, &HomeOrderModel::cities},
    {&OrderHeaderModel::arealist, &HomeOrderModel::arealist},
    {&OrderHeaderModel::compname, &HomeOrderModel::compname},
    {&OrderHeaderModel::unit, &HomeOrderModel::unit},
    {&OrderHeaderModel::headportrait, &HomeOrderModel::headportrait},
};
}  // namespace

const QList<RootModel::Field>& HomeOrderModel::fields() const {
    using M = HomeOrderModel;
    static const QList<Field> table{bind("totlecount", &M::totlecount),
                                    bind("readcount", &M::readcount),
                                    bind("pcompid", &M::pcompid),
                                    bind("cpid", &M::cpid),
                                    bind("count", &M::count),
                                    bind("pid", &M::pid),
                                    bind("inside", &M::inside),
                                    bind("limit", &M::limit),
                                    bind("havegrid", &M::havegrid),
                                    bind("isStop", &M::isStop),
                                    bind("cities", &M::cities),
                                    bind("pname", &M::pname),
                                    bind("Title", &M::Title),
                                    bind("endtime", &M::endtime),
                                    bind("commdesc", &M::commdesc),
                                    bind("starttime", &M::starttime),
                                    bind("skuname", &M::skuname),
                                    bind("arealist", &M::arealist),
                                    bind("Col3", &M::Col3),
                                    bind("headportrait", &M::headportrait),
                                    bind("logo", &M::logo),
                                    bind("sku", &M::sku),
                                    bind("compname", &M::compname),
                                    bind("unit", &M::unit)};
    return table;
}

HomeOrderModel HomeOrderModel::homeOrderModelWithDictionary(const QJsonObject& dictionary) {
    HomeOrderModel model;
    model.setValuesForKeysWithDictionary(dictionary);
    for (const NumberField& field : kNumbers) {
        const QJsonValue value = dictionary.value(QLatin1String(field.key));
        if (value.isUndefined() || value.isNull())
            model.missingNumbers_.append(QLatin1String(field.key));
    }
    return model;
}

void HomeOrderModel::fillOrderHeaderModel(OrderHeaderModel& header) const {
    for (const NumberField& field : kNumbers)
        header.*field.target = missingNumbers_.contains(QLatin1String(field.key))
                                   ? kMissingNumber
                                   : QString::number(this->*field.source);
    for (const auto& [target, source] : kTexts) header.*target = this->*source;
}
