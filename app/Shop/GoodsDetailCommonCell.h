#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace vomo {

class LPLabel;

/// The goods detail's plain price row: sale price, struck-through list price and goods name, all filled by
/// the goods detail. No behaviour of its own.
class GoodsDetailCommonCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GoodsDetailCommonCell";

    explicit GoodsDetailCommonCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::Label> priceLbl;
    std::shared_ptr<LPLabel> originalPriceLbl;
    std::shared_ptr<platform::ui::Label> title;

    std::string className() const override { return "GoodsDetailCommonCell"; }
};

}  // namespace vomo
