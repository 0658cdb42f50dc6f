#include "account/AccountList.h"

#include <QLabel>

#include "platform/Screen.h"
#include "platform/TableView.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

namespace {
constexpr int kBarHeight = 64;
}  // namespace

TableView* AccountList::greyTable(QWidget* parent, const QString& name) {
    auto* table = new TableView(TableView::StylePlain, parent);
    table->setObjectName(name);
    table->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    table->setTableFooterView(new QWidget());
    table->setGeometry(0, kBarHeight, Screen::width(), Screen::height() - kBarHeight);
    return table;
}

void AccountList::registerValueCell(TableView* table, const QString& identifier, bool disclosure) {
    table->registerCell(identifier, [disclosure](const QString& cellIdentifier) {
        auto* cell = new TableCell(TableCell::StyleValue1, cellIdentifier);
        if (disclosure) {
            cell->setSelectionStyle(TableCell::SelectionStyleNone);
            cell->setAccessoryType(TableCell::AccessoryDisclosureIndicator);
        }
        cell->textLabel()->setFont(Fonts::systemFont(16));
        cell->textLabel()->setStyleSheet(QString("color: %1;").arg(look::kTitleText));
        cell->detailTextLabel()->setFont(Fonts::systemFont(15));
        return cell;
    });
}
