#pragma once
#include <QJsonValue>
#include <QString>
#include <optional>

// Money travels between the back end and the app in fen (hundredths of a yuan). It is
// read as whole fen into 64 bits, saturating, and written in yuan with exactly two
// decimals, so no amount is rounded through a floating-point number.
namespace MoneyFormat {
// Whole fen of a value: numbers truncate toward zero; texts read their leading
// "[+-]digits" (what follows, a fraction too, is ignored); anything else, and a text that
// does not begin with a number, is 0.
qint64 fenFromValue(const QJsonValue& value);
qint64 fenFromText(const QString& text);
// "12.34" for 1234, "-0.05" for -5.
QString yuanText(qint64 fen);
// The yuan text of the fen that a text holds, as fenFromText reads them.
QString yuanTextOfFenText(const QString& text);
// Fen of a yuan amount written with at most two decimals ("12", "12.", "12.5", "-3.05");
// none for any other text, an empty one too, or an amount past 64 bits.
std::optional<qint64> fenFromYuanText(const QString& text);
// The yuan amount as a JSON number (12.5 for 1250).
double yuanNumber(qint64 fen);
}  // namespace MoneyFormat
