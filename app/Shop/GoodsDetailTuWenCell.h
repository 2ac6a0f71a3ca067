#pragma once

#include <string>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// The goods detail's row that leads to the goods' image-text page; the goods detail sets its accessory.
class GoodsDetailTuWenCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "GoodsDetailTuWenCell";

    explicit GoodsDetailTuWenCell(std::string reuseIdentifier = kIdentifier);

    std::string className() const override { return "GoodsDetailTuWenCell"; }
};

}  // namespace vomo
