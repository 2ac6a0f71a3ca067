#pragma once

#include <cstddef>

namespace platform::ui {

/// A range of a text in UTF-16 code units, the unit in which the platform counts text positions (a
/// character outside the basic plane counts 2).
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

}  // namespace platform::ui
