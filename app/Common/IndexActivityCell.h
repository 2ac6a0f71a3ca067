#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/ProductListModel.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class IndexActivityCellDelegate;

/// A row of up to two goods tiles (picture, optional type badge, name, price, add-to-cart button), built
/// in code and addressed by tags: tile button 3000 + i, picture 4000 + i, badge 1200 + i, name 5000 + i,
/// price 6000 + i, add-to-cart button 7000 + i (i = 0 left, 1 right), separator 8000 on the cell. A tap on
/// a tile or on its add-to-cart button reaches the delegate (held weakly) with that tile's goods.
///
/// Each `setDataArray` sets every tile afresh, so a refilled cell shows nothing of the goods it showed
/// before: tiles without goods are hidden and take no taps.
class IndexActivityCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexActivityCell";
    static constexpr long kTileTag = 3000;
    static constexpr long kPictureTag = 4000;
    static constexpr long kBadgeTag = 1200;
    static constexpr long kNameTag = 5000;
    static constexpr long kPriceTag = 6000;
    static constexpr long kAddToCartTag = 7000;
    static constexpr long kSeparatorTag = 8000;

    explicit IndexActivityCell(std::string reuseIdentifier = kIdentifier);
    ~IndexActivityCell() override;

    const std::vector<ProductListModel>& dataArray() const { return dataArray_; }
    /// Keeps the goods (the first two show) and fills the tiles.
    void setDataArray(std::vector<ProductListModel> goods);
    bool hasLine = false;
    void setHasLine(bool value) { hasLine = value; }
    std::weak_ptr<IndexActivityCellDelegate> delegate;

    void btnClick(platform::ui::Button& sender);
    void addToCartBtnClick(platform::ui::Button& sender);
    void awakeFromNib() override;

    std::string className() const override { return "IndexActivityCell"; }

  private:
    void initViews();
    void fillTile(long index, const ProductListModel& goods);

    std::vector<ProductListModel> dataArray_;
    bool built_ = false;
};

}  // namespace vomo
