#pragma once
#include <QtGlobal>
#include <limits>

// Integer arithmetic on counts, money and indexes that come from outside: a result that
// does not fit stays at the nearest limit instead of overflowing.
namespace Saturating {
inline qint64 limitOf(bool negative) {
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

inline qint64 add(qint64 a, qint64 b) {
    qint64 result = 0;
    return __builtin_add_overflow(a, b, &result) ? limitOf(b < 0) : result;
}

inline qint64 sub(qint64 a, qint64 b) {
    qint64 result = 0;
    return __builtin_sub_overflow(a, b, &result) ? limitOf(b > 0) : result;
}

inline qint64 mul(qint64 a, qint64 b) {
    qint64 result = 0;
    return __builtin_mul_overflow(a, b, &result) ? limitOf((a < 0) != (b < 0)) : result;
}

// a * b / c with the product held exactly; 0 when c is 0.
inline qint64 mulDiv(qint64 a, qint64 b, qint64 c) {
    if (c == 0) return 0;
    const __int128 quotient = __int128(a) * b / c;
    if (quotient > std::numeric_limits<qint64>::max()) return limitOf(false);
    if (quotient < std::numeric_limits<qint64>::min()) return limitOf(true);
    return qint64(quotient);
}
}  // namespace Saturating
