/*
 * Gives the shared three-tile goods row this cell's geometry, fonts and price text, and forwards
 * tile taps to the weakly held delegate. The row is 0.453 of the screen width high.
 */
#include "app/Home/IndexRecommendCell.h"

#include "app/Home/IndexRecommendCellDelegate.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

namespace {

GoodsTileRowCell::Layout recommendLayout() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const double tile = 0.33 * width;
    GoodsTileRowCell::Layout layout;
    layout.tile = [width, tile](long k) {
        // Tile k sits at k × 0.333 of the width plus 1.5 for each gap before it; on a 375-point
        // screen k 0 → x −1.5, k 1 → 124.875, k 2 → 251.25, each 123.75 wide.
        const double x = static_cast<double>(k - 1) * 1.5 + static_cast<double>(k) * 0.333 * width;
        return Rect(x, 0, tile, 0.453 * width - 3);
    };
    layout.picture = Rect(15, 6, tile - 28, tile - 28);
    layout.badge = Rect(15, tile - 18, 30, 14);
    layout.name = Rect(15, tile - 23, tile - 28, 40);
    layout.price = Rect(15, tile - 23 + 40, tile - 28, 20);
    layout.priceFont = ui::Font::systemFontOfSize(16);
    // Eight blanks push the name's first line past the 30-point badge that sits in front of it.
    layout.badgeBlanks = std::string(8, ' ');
    layout.priceText = [](const std::optional<std::string>& price) {
        // A missing price goes to yuanText as an empty string, and "元" is appended whatever it
        // returns.
        return GoodsTileRowCell::yuanText(price.value_or(std::string())) + "元";
    };
    return layout;
}

}  // namespace

IndexRecommendCell::IndexRecommendCell(Style style, std::string reuseIdentifier)
    : GoodsTileRowCell(style, std::move(reuseIdentifier), recommendLayout()) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The cell's frame is set here, after the base class has built the tiles from the layout.
    setFrame(Rect(0, 0, width, 0.453 * width));
    contentView().setFrame(bounds());
}

void IndexRecommendCell::tileTapped(const std::shared_ptr<FloorCellData>& item) {
    if (auto target = delegate.lock()) {
        target->indexRecommendCellBtnClick(item);
    }
}

}  // namespace vomo
