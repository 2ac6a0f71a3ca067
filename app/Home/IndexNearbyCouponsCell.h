#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// The nearby-coupon floor's row: one banner picture, which the home page loads into `bgImgView`. The
/// interface file "First"'s prototype "IndexNearbyCouponsCell"; a tap on it is the table's row tap.
class IndexNearbyCouponsCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexNearbyCouponsCell";

    explicit IndexNearbyCouponsCell(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<platform::ui::ImageView> bgImgView;

    std::string className() const override { return "IndexNearbyCouponsCell"; }
};

}  // namespace vomo
