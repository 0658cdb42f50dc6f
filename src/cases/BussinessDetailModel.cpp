/*
 * Maps the three text fields to their JSON names through one static table, built on first use and
 * shared by every instance that RootModel asks for its fields.
 */
#include "cases/BussinessDetailModel.h"

const QList<RootModel::Field>& BussinessDetailModel::fields() const {
    using M = BussinessDetailModel;
    static const QList<Field> table{bind("title", &M::title), bind("iconString", &M::iconString),
                                    bind("content", &M::content)};
    return table;
}
