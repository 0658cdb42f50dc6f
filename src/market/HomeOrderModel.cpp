/*
 * Builds task models from market list items and copies them into the detail screen's Case.
 * fields() binds answer keys to members for RootModel's key-value fill.
 * homeOrderModelWithDictionary runs that fill and then records which number keys were absent or
 * null. fillOrderHeaderModel uses that record to write the missing-number text instead of a 0, and
 * copies the rest through the two mapping tables below.
 */
#include "market/HomeOrderModel.h"

#include "cases/Case.h"

namespace {
// The number fields by key, in the order the detail's model takes them.
struct NumberField {
    // The answer key; it is also the name that missingNumbers_ records.
    const char* key;
    QString Case::*target;
    qint64 HomeOrderModel::*source;
};
// Only these nine numbers are copied and tracked; readcount is neither.
const NumberField kNumbers[] = {
    {"totlecount", &Case::totlecount, &HomeOrderModel::totlecount},
    {"count", &Case::count, &HomeOrderModel::count},
    {"limit", &Case::limit, &HomeOrderModel::limit},
    {"cpid", &Case::cpid, &HomeOrderModel::cpid},
    {"havegrid", &Case::havegrid, &HomeOrderModel::havegrid},
    {"pid", &Case::pid, &HomeOrderModel::pid},
    {"inside", &Case::inside, &HomeOrderModel::inside},
    {"pcompid", &Case::pcompid, &HomeOrderModel::pcompid},
    {"isStop", &Case::isStop, &HomeOrderModel::isStop},
};

// The text of a number the task came without.
constexpr QLatin1StringView kMissingNumber("(null)");

// The texts copied as they are; Title, Col3, logo and sku are not copied.
const std::pair<QString Case::*, QString HomeOrderModel::*> kTexts[] = {
    {&Case::pname, &HomeOrderModel::pname},
    {&Case::skuname, &HomeOrderModel::skuname},
    {&Case::commdesc, &HomeOrderModel::commdesc},
    {&Case::endtime, &HomeOrderModel::endtime},
    {&Case::starttime, &HomeOrderModel::starttime},
    {&Case::cities, &HomeOrderModel::cities},
    {&Case::arealist, &HomeOrderModel::arealist},
    {&Case::compname, &HomeOrderModel::compname},
    {&Case::unit, &HomeOrderModel::unit},
    {&Case::headportrait, &HomeOrderModel::headportrait},
};
}  // namespace

// Built once on first call and shared by every model. "Title" and "Col3" are bound in the
// capitalisation they arrive with.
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

// Only an absent key or a JSON null counts as missing. A number that arrives mistyped is not
// recorded: it keeps whatever the fill gave it. For example, {"count": null} leaves count at 0,
// records "count", and the detail's count later reads "(null)".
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

void HomeOrderModel::fillOrderHeaderModel(Case& header) const {
    for (const NumberField& field : kNumbers)
        header.*field.target = missingNumbers_.contains(QLatin1String(field.key))
                                   ? kMissingNumber
                                   : QString::number(this->*field.source);
    for (const auto& [target, source] : kTexts) header.*target = this->*source;
}
