#include "services/MoneyFormat.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace MoneyFormat {
namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 saturated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return kMax;
    if (value <= -9.2e18) return kMin;
    return qint64(std::trunc(value));
}
}  // namespace

qint64 fenFromValue(const QJsonValue& value) {
    if (value.isString()) return fenFromText(value.toString());
    if (!value.isDouble()) return 0;
    // Whole numbers of the JSON text arrive as 64-bit integers and stay exact.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong) return variant.toLongLong();
    return saturated(value.toDouble());
}

qint64 fenFromText(const QString& text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '-' || text.at(i) == '+')) negative = text.at(i++) == '-';
    quint64 magnitude = 0;
    const quint64 limit = negative ? quint64(kMax) + 1 : quint64(kMax);
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        const quint64 digit = quint64(text.at(i).unicode() - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (!negative) return qint64(magnitude);
    return magnitude == quint64(kMax) + 1 ? kMin : -qint64(magnitude);
}

QString yuanText(qint64 fen) {
    const quint64 magnitude = fen < 0 ? quint64(0) - quint64(fen) : quint64(fen);
    return QString("%1%2.%3")
        .arg(fen < 0 ? "-" : "")
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QChar('0'));
}

QString yuanTextOfFenText(const QString& text) {
    return yuanText(fenFromText(text));
}

std::optional<qint64> fenFromYuanText(const QString& text) {
    static const QRegularExpression pattern(R"(^(-?)([0-9]+)(?:\.([0-9]{0,2}))?$)");
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 yuan = match.captured(2).toLongLong(&ok);
    if (!ok || yuan > kMax / 100 - 1) return std::nullopt;
    const QString cents = (match.captured(3) + "00").left(2);
    const qint64 fen = yuan * 100 + cents.toLongLong();
    return match.captured(1).isEmpty() ? fen : -fen;
}

double yuanNumber(qint64 fen) {
    return double(fen) / 100.0;
}
}  // namespace MoneyFormat
