/*
 * Builds the two pieces the account lists share: the grey full-width table and the value-style row
 * registered under an identifier. The table's geometry comes from Screen's size at the moment
 * greyTable is called and is set only once here.
 */
#include "account/AccountList.h"

#include <QLabel>

#include "platform/Screen.h"
#include "platform/TableView.h"
#include "services/ColorHex.h"
#include "services/Fonts.h"
#include "services/Look.h"

TableView* AccountList::greyTable(QWidget* parent, const QString& name) {
    auto* table = new TableView(TableView::StylePlain, parent);
    table->setObjectName(name);
    table->setBackgroundColor(colorHex::colorWithHexString(look::kPageBackground));
    table->setTableFooterView(new QWidget());
    table->setGeometry(0, look::kNavigationBarHeight, Screen::width(),
                       Screen::height() - look::kNavigationBarHeight);
    return table;
}

void AccountList::registerValueCell(TableView* table, const QString& identifier, bool disclosure) {
    // The factory lambda keeps its own copy of `disclosure`, so every row made later under this
    // identifier gets the style chosen at registration.
    table->registerCell(identifier, [disclosure](const QString& cellIdentifier) {
        auto* cell = new TableCell(TableCell::StyleValue1, cellIdentifier);
        // Without `disclosure` the selection style and accessory stay at TableCell's defaults;
        // only the fonts and the title colour are set.
        if (disclosure) {
            cell->setSelectionStyle(TableCell::SelectionStyleNone);
            cell->setAccessoryType(TableCell::AccessoryDisclosureIndicator);
        }
        cell->textLabel()->setFont(Fonts::systemFont(look::kTitleFontSize));
        cell->textLabel()->setStyleSheet(QString("color: %1;").arg(look::kTitleText));
        cell->detailTextLabel()->setFont(Fonts::systemFont(look::kRowFontSize));
        return cell;
    });
}
