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

class GoodsModel;

/// One ordered goods item (order list, order detail, order confirmation): picture, name, unit price,
/// quantity and an optional badge. `showGoods` is the one filling of the row; the screens differ only in
/// what `GoodsRowStyle` says.
class MyOrderItemCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "MyOrderItemCell";
    static constexpr const char* kPlaceholderImage = "缓冲图片3";

    /// What the screens vary in the goods-row filling.
    struct GoodsRowStyle {
        enum class Picture { ProdPic, PicUrl };
        /// Which field holds the picture path: "prodPic" (order list and detail) or "picUrl" (confirmation).
        Picture picture = Picture::ProdPic;
        /// Spaces before the name when a badge shows: eight (list and detail) or ten (confirmation).
        int indent = 8;
        /// The confirmation hides the badge area before deciding; the list and the detail do not.
        bool hideBadgeFirst = false;

        /// The order list and the order detail.
        static GoodsRowStyle orderList() { return {Picture::ProdPic, 8, false}; }
        /// The order confirmation.
        static GoodsRowStyle orderConfirm() { return {Picture::PicUrl, 10, true}; }
    };

    MyOrderItemCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::Label> nameLbl;
    std::shared_ptr<platform::ui::Label> priceLbl;
    std::shared_ptr<platform::ui::Label> numLbl;
    std::shared_ptr<platform::ui::ImageView> seckillImg;
    /// The badge area, shown only for goods with a badge; holds `nameLbl2` and `stateBtn`.
    std::shared_ptr<platform::ui::View> seckillV;
    std::shared_ptr<platform::ui::Label> nameLbl2;
    std::shared_ptr<platform::ui::Button> stateBtn;

    /// Styles the badge: red, white 11-point title, radius 4, red 1-point border.
    void awakeFromNib() override;

    /// Fills the row from one goods item: the picture (relative paths under the image CDN, web addresses
    /// as they are; "缓冲图片3" until it comes), the name, "¥" and the unit price, "数量 x " and the quantity
    /// (both with two decimals), and the badge when the goods' tag has a non-empty "type".
    void showGoods(const GoodsModel& goods, const GoodsRowStyle& style);

    std::string className() const override { return "MyOrderItemCell"; }
};

}  // namespace vomo
