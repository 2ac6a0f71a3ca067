#pragma once

#include <string>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A goods detail row for consulting the shop, kept for a detail layout no screen shows now. It has no
/// views or behaviour beyond a plain cell's.
class ConsultSellerCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "ConsultSellerCell";

    explicit ConsultSellerCell(std::string reuseIdentifier = kIdentifier);

    std::string className() const override { return "ConsultSellerCell"; }
};

}  // namespace vomo
