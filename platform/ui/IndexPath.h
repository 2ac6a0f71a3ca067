#pragma once

#include <compare>
#include <string>

namespace platform::ui {

/// The position of a row (tables) or an item (collections): a section and a row within it. `item` is
/// the collection views' name for the same number.
struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath forRow(long row, long section) { return IndexPath{section, row}; }
    static IndexPath forItem(long item, long section) { return IndexPath{section, item}; }
    long item() const { return row; }

    /// "(section,row)", for logs and the screen dump.
    std::string describe() const { return "(" + std::to_string(section) + "," + std::to_string(row) + ")"; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;
};

}  // namespace platform::ui
