#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class FloorCellData;

/// A row of three goods tiles (picture, optional red badge, name, price) built in code, found again by
/// their tags: tile 4000 + k, picture 8000 + k, badge 1200 + k, name 10000 + k, price 14000 + k. The two
/// home rows (`IndexBlockCell`, `IndexRecommendCell`) share it and differ in their layout and price text.
/// `setDataArray` refills every slot it shows, so a reused row never keeps an earlier badge or price. A
/// tapped tile with an item is handed to `tileTapped`.
class GoodsTileRowCell : public platform::ui::TableViewCell {
  public:
    static constexpr long kTileTag = 4000;
    static constexpr long kPictureTag = 8000;
    static constexpr long kBadgeTag = 1200;
    static constexpr long kNameTag = 10000;
    static constexpr long kPriceTag = 14000;
    static constexpr long kTileCount = 3;

    /// The frames of tile k's views (tile in the content view, the others in the tile) and the texts.
    struct Layout {
        std::function<platform::ui::Rect(long k)> tile;
        platform::ui::Rect picture;
        platform::ui::Rect badge;
        platform::ui::Rect name;
        platform::ui::Rect price;
        platform::ui::Font priceFont;
        /// Put before a badged item's name, leaving room for the badge.
        std::string badgeBlanks;
        /// The price text of an item (its price read in single precision).
        std::function<std::string(const std::optional<std::string>& price)> priceText;
    };

    ~GoodsTileRowCell() override;

    std::vector<std::shared_ptr<FloorCellData>> dataArray;

    /// Shows up to three items; for two items or fewer every tile is hidden first.
    void setDataArray(std::vector<std::shared_ptr<FloorCellData>> items);
    void btnClick(platform::ui::Button& sender);

    /// "¥%.2f" of a price text read as a single-precision number ("2.005" gives "¥2.01"), as the home
    /// floors show prices; the cart's and the orders' money is written from doubles (`MoneyText`).
    static std::string yuanText(const std::string& price);

  protected:
    GoodsTileRowCell(Style style, std::string reuseIdentifier, Layout layout);
    virtual void tileTapped(const std::shared_ptr<FloorCellData>& item) = 0;

  private:
    void initViews();

    Layout layout_;
};

}  // namespace vomo
