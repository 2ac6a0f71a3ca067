#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/GoodsModel.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Responder;
class ScrollView;
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

class GoodsHorizontalTableViewCellDelegate;

/// A sideways strip of an order's goods, 60 points per item: picture, name, quantity and price over a
/// transparent button tagged 400 plus the item's index, whose taps go to the delegate (held weakly). A
/// drag that ends comes to rest on a whole item.
class GoodsHorizontalTableViewCell : public platform::ui::TableViewCell,
                                     public platform::ui::ScrollViewDelegate {
  public:
    static constexpr const char* kReuseIdentifier = "GoodsHorizontalTableViewCell";
    static constexpr double kHeight = 130;
    static constexpr double kItemWidth = 60;
    static constexpr long kButtonTagBase = 400;

    GoodsHorizontalTableViewCell();
    ~GoodsHorizontalTableViewCell() override;

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::ScrollView> mScrollView;
    std::weak_ptr<GoodsHorizontalTableViewCellDelegate> delegate;

    const std::vector<GoodsModel>& modelArray() const { return modelArray_; }
    /// Stores the goods and lays the strip out again.
    void setModelArray(std::vector<GoodsModel> goods);
    /// Replaces the item views with one set per goods and sizes the content to them.
    void configMyScrollView();
    void btnClick(platform::ui::Responder* sender);

    /// The item a fling comes to rest on: the offset plus 200 times the velocity, to the nearest item
    /// (halves away from zero), kept within the items; the resting offset is that item's start.
    void scrollViewWillEndDragging(platform::ui::ScrollView& scrollView, platform::ui::Point velocity,
                                   platform::ui::Point& targetContentOffset) override;

    std::string className() const override { return "GoodsHorizontalTableViewCell"; }

  private:
    std::vector<GoodsModel> modelArray_;
    std::vector<std::shared_ptr<platform::ui::View>> itemViews_;
};

}  // namespace vomo
