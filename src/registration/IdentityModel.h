#pragma once
#include <QString>

#include "services/RootModel.h"

// The form of the registration wizard, handed from step to step.
class IdentityModel : public RootModel {
public:
    QString type() const { return type_; }
    // The role code: "master", "compB" or "compA".
    void setType(const QString& type) { type_ = type; }

protected:
    const QList<Field>& fields() const override {
        static const QList<Field> table{bind("type", &IdentityModel::type_)};
        return table;
    }

private:
    QString type_;
};
