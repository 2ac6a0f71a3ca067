#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/GoodsModel.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

class LPLabel;

/// A row of up to three limited-purchase goods, built in code: each slot is a white goods button (tag 4000
/// + slot) holding the picture (9000), the name over a dark strip along the picture's lower edge (19000 and
/// 19900), the purchase-limit words in a small frame (20000 and 500), the struck-through reference price
/// (24000), the price (29000) and the add-to-cart button (34000). The two lists' rows differ only in their
/// `Geometry` and in the delegate they report to; owners find the tapped row from the touch and the goods
/// from the button's tag.
///
/// Filling sets every slot afresh: slots beyond the given goods are hidden and their texts cleared, so a
/// cell the table hands back for another row shows nothing of its former goods.
class LimitGoodsRowCell : public platform::ui::TableViewCell {
  public:
    static constexpr long kSlots = 3;
    static constexpr long kGoodsTag = 4000;
    static constexpr long kPictureTag = 9000;
    static constexpr long kStripTag = 19900;
    static constexpr long kNameTag = 19000;
    static constexpr long kLimitFrameTag = 500;
    static constexpr long kLimitTag = 20000;
    static constexpr long kMarketPriceTag = 24000;
    static constexpr long kPriceTag = 29000;
    static constexpr long kAddToCartTag = 34000;
    /// The widest the limit words and their frame grow; longer words are cut.
    static constexpr double kMaxLimitWidth = 110;

    /// Where the slots stand for a screen `width` points wide.
    struct Geometry {
        double slotWidth;
        double left;
        double backgroundHeight;
        double buttonHeight;
        /// The frame of slot `slot`'s goods button.
        platform::ui::Rect goodsFrame(long slot) const;
    };

    ~LimitGoodsRowCell() override;

    const std::vector<GoodsModel>& dataArray() const { return dataArray_; }
    /// Keeps the goods and fills the slots (the first three goods show).
    virtual void setDataArray(std::vector<GoodsModel> goods);

    /// The views of one slot.
    struct Slot {
        std::shared_ptr<platform::ui::View> background;
        std::shared_ptr<platform::ui::Button> goods;
        std::shared_ptr<platform::ui::ImageView> picture;
        std::shared_ptr<platform::ui::Label> strip;
        std::shared_ptr<platform::ui::Label> name;
        std::shared_ptr<platform::ui::ImageView> limitFrame;
        std::shared_ptr<platform::ui::Label> limit;
        std::shared_ptr<LPLabel> marketPrice;
        std::shared_ptr<platform::ui::Label> price;
        std::shared_ptr<platform::ui::Button> addToCart;
    };
    const std::vector<Slot>& slots() const { return slots_; }
    const Geometry& geometry() const { return geometry_; }

  protected:
    LimitGoodsRowCell(std::string reuseIdentifier, const Geometry& geometry);

    virtual void goodsTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) = 0;
    virtual void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) = 0;

  private:
    void buildSlot(long slot);
    void fillSlot(Slot& slot, const GoodsModel& goods);
    static void clearSlot(Slot& slot);

    Geometry geometry_;
    std::vector<Slot> slots_;
    std::vector<GoodsModel> dataArray_;
};

}  // namespace vomo
