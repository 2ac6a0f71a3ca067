#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/GoodsModel.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class GoodsListCellDelegate;

/// A row of a shop's goods list: up to two goods side by side, each a place (button, tag 3000 + i) with
/// picture (4000 + i), type name (1200 + i), name (5000 + i), price (6000 + i) and add-to-cart button
/// (7000 + i); separators across the top (9000 + i) and between the places (8000). Taps reach the delegate
/// (held weakly) with the tapped button.
///
/// Each `setDataArray` redraws every place from the new goods, so a refilled cell keeps nothing of the goods
/// it showed before.
///
/// Alike but kept apart from the home's `IndexActivityCell`: it shows `GoodsModel`s (sale price first,
/// pictures completed by `AppConfig::imageUrl`), draws other separators and a larger add button, and hands
/// its delegate the tapped button rather than the goods.
class GoodsListCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GoodsListCell";
    static constexpr long kPlaceTag = 3000;
    static constexpr long kPictureTag = 4000;
    static constexpr long kTypeNameTag = 1200;
    static constexpr long kNameTag = 5000;
    static constexpr long kPriceTag = 6000;
    static constexpr long kAddToCartTag = 7000;
    static constexpr long kVerticalLineTag = 8000;
    static constexpr long kTopLineTag = 9000;

    explicit GoodsListCell(std::string reuseIdentifier = kIdentifier);
    ~GoodsListCell() override;

    const std::vector<GoodsModel>& dataArray() const { return dataArray_; }
    void setDataArray(std::vector<GoodsModel> goods);
    /// Set before `setDataArray`: whether the separators show.
    bool hasLine = false;
    void setHasLine(bool value) { hasLine = value; }
    std::weak_ptr<GoodsListCellDelegate> delegate;

    void btnClick(platform::ui::Button& sender);
    void addToCartBtnClick(platform::ui::Button& sender);
    void awakeFromNib() override;

    std::string className() const override { return "GoodsListCell"; }

  private:
    void initViews();
    void fillPlace(long index, const GoodsModel& goods);

    std::vector<GoodsModel> dataArray_;
    bool built_ = false;
};

}  // namespace vomo
