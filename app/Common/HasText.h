#pragma once

#include <optional>
#include <string>

namespace vomo {

/// Whether a field the back end may leave out, or send empty, holds any text.
inline bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace vomo
