#include "market/HomeOrderModel.h"

#include "taskdetail/OrderHeaderModel.h"

namespace {
// The number fields, in the order the detail's model takes them.
const std::pair<QString OrderHeaderModel::*, qint64 HomeOrderModel::*> kNumbers[] = {
    {&OrderHeaderModel::totlecount, &HomeOrderModel::totlecount},
    {&OrderHeaderModel::count, &HomeOrderModel::count},
    {&OrderHeaderModel::limit, &HomeOrderModel::limit},
    {&OrderHeaderModel::cpid, &HomeOrderModel::cpid},
    {&OrderHeaderModel::havegrid, &HomeOrderModel::havegrid},
    {&OrderHeaderModel::pid, &HomeOrderModel::pid},
    {&OrderHeaderModel::inside, &HomeOrderModel::inside},
    {&OrderHeaderModel::pcompid, &HomeOrderModel::pcompid},
    {&OrderHeaderModel::isStop, &HomeOrderModel::isStop},
};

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
    return model;
}

void HomeOrderModel::fillOrderHeaderModel(OrderHeaderModel& header) const {
    for (const auto& [target, source] : kNumbers) header.*target = QString::number(this->*source);
    for (const auto& [target, source] : kTexts) header.*target = this->*source;
}
