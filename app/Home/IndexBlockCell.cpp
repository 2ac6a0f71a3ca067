/*
 * Computes a three-tile layout from the screen width and hands it to GoodsTileRowCell, which draws
 * the tiles. This subclass only sizes the row and forwards tapped items to its weakly held
 * delegate.
 */
#include "app/Home/IndexBlockCell.h"

#include "app/Home/IndexBlockCellDelegate.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

namespace {

GoodsTileRowCell::Layout blockLayout() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Three tiles share the width with two gaps of 1.5; at a width of 375, g is 124 and the tiles
    // start at 0, 125.5 and 251, each 186 high.
    const double g = (width - 3) / 3;
    GoodsTileRowCell::Layout layout;
    layout.tile = [g](long k) { return Rect(static_cast<double>(k) * (g + 1.5), 0, g, g + 62); };
    layout.picture = Rect(6, 6, g - 10, g - 10);
    layout.badge = Rect(6, g + 3, 30, 14);
    layout.name = Rect(6, g - 4, g - 10, 40);
    layout.price = Rect(6, g + 36, g - 10, 20);
    layout.priceFont = ui::Font::systemFontOfSize(18);
    layout.badgeBlanks = std::string(9, ' ');
    layout.priceText = [](const std::optional<std::string>& price) {
        // An absent or empty price shows no text; only a non-empty price goes through yuanText.
        return price && !price->empty() ? GoodsTileRowCell::yuanText(*price) : std::string();
    };
    return layout;
}

}  // namespace

IndexBlockCell::IndexBlockCell(Style style, std::string reuseIdentifier)
    : GoodsTileRowCell(style, std::move(reuseIdentifier), blockLayout()) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect(0, 0, width, width * 0.33 + 64));
    contentView().setFrame(bounds());
}

void IndexBlockCell::tileTapped(const std::shared_ptr<FloorCellData>& item) {
    if (auto target = delegate.lock()) {
        target->indexBlockCellBtnClick(item);
    }
}

}  // namespace vomo
