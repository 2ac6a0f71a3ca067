#pragma once

#include <memory>
#include <string>

#include "app/Common/GoodsTileRowCell.h"

namespace vomo {

class IndexRecommendCellDelegate;

/// A three-tile goods row in other proportions than `IndexBlockCell`: a badged name starts after eight
/// blanks and the price always reads "¥%.2f元" (0.00 for an empty price). No screen shows it; the home
/// page answers its taps like the other goods rows'. The delegate is held weakly.
class IndexRecommendCell : public GoodsTileRowCell {
  public:
    static constexpr const char* kIdentifier = "IndexRecommendCell";

    explicit IndexRecommendCell(Style style = Style::Default, std::string reuseIdentifier = kIdentifier);

    std::weak_ptr<IndexRecommendCellDelegate> delegate;

    std::string className() const override { return "IndexRecommendCell"; }

  protected:
    void tileTapped(const std::shared_ptr<FloorCellData>& item) override;
};

}  // namespace vomo
