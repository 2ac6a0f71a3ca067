#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

namespace vomo {

class FloorCellData;
class LifeServiceCellDelegate;

/// One row of a life-service channel's grid: two child channels side by side, each a button with its
/// icon, title and short line, built in code and found again by tags: button 3000 + i, icon 4000 + i (in
/// the button), the "敬请期待灰" overlay of a channel not open yet 8000 + i (in the icon), title 5000 + i
/// and line 6000 + i (in the button). A tap hands the slot's item to the delegate (held weakly); what it
/// opens is the page's choice. The owner sets the row's height (80).
///
/// Each `setDataArray` sets every slot afresh: a slot without an item is hidden and takes no taps, and an
/// overlay shows only for an item of `state` "2", so a refilled row keeps nothing of its earlier items.
class LifeServiceCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "LifeServiceCell";
    static constexpr long kButtonTag = 3000;
    static constexpr long kIconTag = 4000;
    static constexpr long kTitleTag = 5000;
    static constexpr long kWordTag = 6000;
    static constexpr long kOverlayTag = 8000;

    explicit LifeServiceCell(std::string reuseIdentifier = kIdentifier);
    ~LifeServiceCell() override;

    const std::vector<std::shared_ptr<FloorCellData>>& dataArray() const { return dataArray_; }
    /// Keeps the items (the first two show) and fills the slots.
    void setDataArray(std::vector<std::shared_ptr<FloorCellData>> items);
    /// When false, no overlay shows. The page sets it before the items.
    bool hasLine = false;
    void setHasLine(bool value) { hasLine = value; }
    std::weak_ptr<LifeServiceCellDelegate> delegate;

    void btnClick(platform::ui::Button& sender);
    void awakeFromNib() override;

    std::string className() const override { return "LifeServiceCell"; }

  private:
    void initViews();

    std::vector<std::shared_ptr<FloorCellData>> dataArray_;
    std::array<std::shared_ptr<platform::ui::ImageView>, 2> icons_;
    bool built_ = false;
};

}  // namespace vomo
