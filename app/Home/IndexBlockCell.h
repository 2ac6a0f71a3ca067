#pragma once

#include <memory>
#include <string>

#include "app/Common/GoodsTileRowCell.h"

namespace vomo {

class IndexBlockCellDelegate;

/// A row of three goods tiles of a promotion floor or of the recommendations on the home page. The badge
/// shows the item's `tag` "typeName" when it has a "type", and the name then starts after nine blanks;
/// the price shows "¥%.2f", or nothing for an empty price. A tapped tile's item goes to the delegate (held
/// weakly).
class IndexBlockCell : public GoodsTileRowCell {
  public:
    static constexpr const char* kIdentifier = "IndexBlockCell";

    explicit IndexBlockCell(Style style = Style::Default, std::string reuseIdentifier = kIdentifier);

    std::weak_ptr<IndexBlockCellDelegate> delegate;

    std::string className() const override { return "IndexBlockCell"; }

  protected:
    void tileTapped(const std::shared_ptr<FloorCellData>& item) override;
};

}  // namespace vomo
