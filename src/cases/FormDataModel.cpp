/*
 * Binds the three draft fields to their names in one static table, built on first use and shared
 * by every instance that RootModel asks for its fields.
 */
#include "cases/FormDataModel.h"

const QList<RootModel::Field>& FormDataModel::fields() const {
    using M = FormDataModel;
    static const QList<Field> table{bind("orderID", &M::orderID), bind("userID", &M::userID),
                                    bind("bussinessDataStr", &M::bussinessDataStr)};
    return table;
}
