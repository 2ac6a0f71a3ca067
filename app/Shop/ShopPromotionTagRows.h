#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform::ui {
class View;
}

namespace vomo {

/// The rows that list a shop's promotion tags ({"type", "words"}): a badge picture by type and the tag's
/// words, one row per tag. The shop home's activity header and the shop information page's promotion cell
/// show the same rows (the information page adds its own button and arrow to some of them).
class ShopPromotionTagRows {
  public:
    ShopPromotionTagRows() = delete;

    static constexpr long kBadgeTag = 3000;
    static constexpr long kWordsTag = 8000;

    /// The badge picture of a tag type: 0 "包邮", 2 "限购", 3 "满减", any other none ("").
    static std::string badgeImageName(long long type);
    /// The top of row `index`: 12 for the first row, 20 × index + 25 for the others.
    static double rowY(std::size_t index);
    /// Adds row `index` for `tag` to `view`: the badge (tag 3000 + index) at (15, y + 0.2), 35 by 18, and the
    /// words (tag 8000 + index) at (55, y - 1), 200 by 20, in 14-point dark grey.
    static void addRow(platform::ui::View& view, std::size_t index, const nlohmann::json& tag);
};

}  // namespace vomo
