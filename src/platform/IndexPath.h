#pragma once
#include <QHashFunctions>
#include <compare>

// A row (or item) in a section of a list view.
struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath indexPathForRow(int row, int section) { return IndexPath{section, row}; }
    static IndexPath indexPathForItem(int item, int section) { return IndexPath{section, item}; }
    int item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}
