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

class OrderConfirmGoodsItemHeaderCellDelegate;

/// The shop header row above an order's goods: the shop name, the order's state text and an action button
/// (confirm receipt in the order list), whose taps go to the delegate (held weakly).
class OrderConfirmGoodsItemHeaderCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "OrderConfirmGoodsItemHeaderCell";

    OrderConfirmGoodsItemHeaderCell();
    ~OrderConfirmGoodsItemHeaderCell() override;

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> merchantNameLbl;
    std::shared_ptr<platform::ui::ImageView> imgView;
    std::shared_ptr<platform::ui::Label> payStateLbl;
    std::shared_ptr<platform::ui::Button> confirmBtn;
    std::weak_ptr<OrderConfirmGoodsItemHeaderCellDelegate> delegate;

    /// Styles the action button (red 0.5-point border, radius 4) and connects it.
    void awakeFromNib() override;
    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "OrderConfirmGoodsItemHeaderCell"; }
};

}  // namespace vomo
