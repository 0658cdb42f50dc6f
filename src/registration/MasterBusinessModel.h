#pragma once
#include <QJsonObject>
#include <QString>
#include <memory>

#include "services/RootModel.h"

// One business category of "Frame/GetAllSku": where it stands in the category tree
// ("FatherId", "Id", "Level", always kept as their "%@" text), what its row shows ("Logo"
// URL, "Name", "Introduce"), "Path" as given, and the row's tick.
class MasterBusinessModel : public RootModel {
public:
    static std::shared_ptr<MasterBusinessModel> MasterBusinessModelWith(
        const QJsonObject& dictionary);
    explicit MasterBusinessModel(const QJsonObject& dictionary = {});

    QString FatherId;
    QString Id;
    QString Level;
    QString Logo;
    QString Name;
    QString Path;
    QString Introduce;
    bool isSelect = false;

protected:
    const QList<Field>& fields() const override;
};
