#pragma once
#include <QString>

#include "services/RootModel.h"

// One titled text row of a task's description: its title, the name of its icon and its
// text (for the steps row a JSON array of steps, for the video row the video page).
class BussinessDetailModel : public RootModel {
public:
    QString title;
    QString iconString;
    QString content;

    BussinessDetailModel() = default;
    BussinessDetailModel(const QString& title, const QString& iconString, const QString& content)
        : title(title), iconString(iconString), content(content) {}

protected:
    const QList<Field>& fields() const override;
};
