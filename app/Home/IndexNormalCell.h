#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
}

namespace vomo {

class FloorCellData;
class IndexNormalCellDelegate;
class ShopListModel;

/// The header row of a promotion floor on the home page (title and icon) and of a shop on the promotion
/// page (shop name, distance, a button to the shop): the interface file "First"'s prototype
/// "IndexNormalCell", 44 points high. The owner writes the outlets and sets `model` or `shopListModel`;
/// the header button reports `model`, the shop button `shopListModel`, to the delegate (held weakly).
class IndexNormalCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexNormalCell";

    explicit IndexNormalCell(std::string reuseIdentifier = kIdentifier);
    ~IndexNormalCell() override;

    // Outlets. The title and icon lie on the header button, the distance on the shop button.
    std::shared_ptr<platform::ui::Label> titileLbl;
    std::shared_ptr<platform::ui::ImageView> imgV;
    std::shared_ptr<platform::ui::Label> distanceLbl;
    std::shared_ptr<platform::ui::Button> clickBtn;
    std::shared_ptr<platform::ui::Button> clickSellerHomeBtn;

    std::shared_ptr<FloorCellData> model;
    std::shared_ptr<ShopListModel> shopListModel;
    std::weak_ptr<IndexNormalCellDelegate> delegate;

    /// Connects the buttons and draws the row's bottom line (at 42.5).
    void awakeFromNib() override;
    /// True adds a thicker line at 41; false adds nothing.
    void setHasLine(bool hasLine);
    void indexNormalCellPress();
    void ClickSellerHome();

    std::string className() const override { return "IndexNormalCell"; }
};

}  // namespace vomo
