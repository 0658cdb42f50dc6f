#pragma once
#include <QString>

#include "services/RootModel.h"

// One draft of a work order: the case it belongs to, the user who saved it and the form's
// answers as JSON text. A missing value is a null text and is stored as SQL NULL.
class FormDataModel : public RootModel {
public:
    QString orderID;  // the case's instance id
    QString userID;
    QString bussinessDataStr;

protected:
    const QList<Field>& fields() const override;
};
