#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class GestureRecognizer;
class ScrollView;
}  // namespace platform::ui

namespace vomo {

class FloorCellData;
class IndexMenuDelegate;

/// The home page's channel menu: four entries to a row, two rows to a page, sideways over at most two
/// pages (16 entries; later ones are not shown). An entry is an icon over its name; a channel that is not
/// open yet (`state` "2") shows "敬请期待灰" over its icon, and is still reported when tapped. The grid is
/// built once from the items; an owner whose channels change builds a new cell. Taps go to the delegate,
/// held weakly.
class IndexMenuCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexMenuCell";
    /// The entry view of item k is tagged `kFirstItemTag` + k.
    static constexpr long kFirstItemTag = 10;
    static constexpr std::size_t kMaxItems = 16;

    IndexMenuCell(Style style, std::string reuseIdentifier,
                  std::vector<std::shared_ptr<FloorCellData>> menuArray);

    std::vector<std::shared_ptr<FloorCellData>> floorCellDataArray;
    std::weak_ptr<IndexMenuDelegate> delegate;
    std::shared_ptr<platform::ui::View> backView1;
    std::shared_ptr<platform::ui::View> backView2;
    /// The pager holding both pages; it lies on the cell itself, over the content view.
    std::shared_ptr<platform::ui::ScrollView> scrollView;

    /// The grid's height for `count` items: 92 for fewer than five, else 180.
    static double gridHeight(std::size_t count);
    void OnTapBtnView(platform::ui::GestureRecognizer& recognizer);

    std::string className() const override { return "IndexMenuCell"; }

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vomo
