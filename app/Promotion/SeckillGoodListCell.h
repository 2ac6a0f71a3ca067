#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

class LPLabel;
class ProductListModel;

/// A goods row of the flash-sale list: picture, name, the struck-through market price and a state button
/// whose look follows the goods' `showBuyState`: "2" red with the price and the state word (the only one
/// the screen gives an action), "6" and "1" grey with the state word over a veiled picture, "4" grey with
/// the price and "即将开始" on the picture. The button's tag is the row plus 1000.
///
/// Rows are reused: every filling hides the veil and the start label and takes the button's action away
/// first, and a state of no known look leaves the button without title or colour, so a row never shows
/// the look or the price of the goods it showed before.
class SeckillGoodListCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "SeckillGoodListCell";
    static constexpr double kRowHeight = 86;
    static constexpr long kButtonTagBase = 1000;

    SeckillGoodListCell();

    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::ImageView> seckillGoodImg;
    std::shared_ptr<platform::ui::Label> goodNameLab;
    std::shared_ptr<LPLabel> originalPriceLbl;
    std::shared_ptr<platform::ui::Button> seckillGoodBtn;
    std::shared_ptr<platform::ui::ImageView> seckillGoodBgImg;
    std::shared_ptr<platform::ui::Label> willStartLab;

    /// Rounds the button's corners and gives it its border.
    void awakeFromNib() override;
    /// Shows `goods` as row `row` and says whether its button opens the goods (state "2"); the caller
    /// connects that button.
    bool showGoods(const ProductListModel& goods, long row);

    std::string className() const override { return "SeckillGoodListCell"; }
};

}  // namespace vomo
