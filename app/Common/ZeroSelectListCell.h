#pragma once

#include <string>

#include "platform/ui/TableViewCell.h"

namespace vomo {

/// A row of the pop-up selection list: a 20-point icon at the left and a white title after it, on a
/// rounded clear row.
class ZeroSelectListCell : public platform::ui::TableViewCell {
  public:
    explicit ZeroSelectListCell(std::string reuseIdentifier);

    void layoutSubviews() override;
    std::string className() const override { return "ZeroSelectListCell"; }
};

}  // namespace vomo
