#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vomo {

/// The header row of a group of goods on the shop home: the group's title over a background picture. The
/// shop home fills both; the cell has no behaviour of its own.
class HomeGoodsHeaderCell2 : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "HomeGoodsHeaderCell2";

    explicit HomeGoodsHeaderCell2(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<platform::ui::ImageView> imgView;

    /// Gives the row its light grey background.
    void awakeFromNib() override;

    std::string className() const override { return "HomeGoodsHeaderCell2"; }
};

}  // namespace vomo
