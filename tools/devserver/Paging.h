#pragma once
#include <QtGlobal>
#include <algorithm>

// Positions [first, end) of page `index` (from 0) of `size` items in a list of `count`:
// an empty range when the page lies beyond the list, however large the numbers asked.
struct PageRange {
    qsizetype first = 0;
    qsizetype end = 0;
};

inline PageRange pageRange(qint64 index, qint64 size, qsizetype count) {
    if (index < 0 || size <= 0 || count <= 0 || index > (count - 1) / size) return {count, count};
    const qint64 first = index * size;  // at most count - 1: the check above keeps it so
    return {qsizetype(first), qsizetype(first + std::min<qint64>(size, count - first))};
}
