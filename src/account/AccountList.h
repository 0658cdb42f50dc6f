#pragma once
#include <QString>

class QWidget;
class TableView;

// The plain lists of the account's screens.
namespace AccountList {
// What a value row shows for a value the user has not given yet.
inline const QString kUnfilled = QStringLiteral("未填写");

// A #f0f0f0 list named `name` with no empty rows drawn below the last one, from under the
// 64-point bar to the bottom of the screen.
TableView* greyTable(QWidget* parent, const QString& name);
// Registers the value-style row under `identifier`: a 16-point #404040 title and a 15-point
// detail; with `disclosure` the row shows no selection and a disclosure arrow.
void registerValueCell(TableView* table, const QString& identifier, bool disclosure);
}  // namespace AccountList
