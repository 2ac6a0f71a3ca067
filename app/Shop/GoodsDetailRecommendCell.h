#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class PageControl;
class ScrollView;
}  // namespace platform::ui

namespace vomo {

class GoodsDetailRecommendCellDelegate;

/// A strip of recommended goods for a detail layout no screen shows now: three goods to a screen-wide page,
/// paged sideways, with the pages' dots below. Each goods is a button (tag `kItemTag` + its place in
/// `modelArray`) holding its picture and name and price labels; the back end sends no recommendations, so
/// the labels carry fixed sample texts and only the pictures come from `modelArray`.
class GoodsDetailRecommendCell : public platform::ui::TableViewCell,
                                 private platform::ui::ScrollViewDelegate {
  public:
    static constexpr const char* kIdentifier = "GoodsDetailRecommendCell";
    static constexpr long kItemTag = 100;
    static constexpr long kPerPage = 3;
    static constexpr const char* kSampleName = "商品名称";
    static constexpr const char* kSamplePrice = "¥0.00";

    explicit GoodsDetailRecommendCell(std::string reuseIdentifier = kIdentifier);
    ~GoodsDetailRecommendCell() override;

    /// The picture addresses of the goods (relative paths get the image CDN base).
    const std::vector<std::string>& modelArray() const { return modelArray_; }
    /// Lays the goods out afresh: the strip starts again at its first page.
    void setModelArray(std::vector<std::string> pictures);

    std::shared_ptr<platform::ui::ScrollView> mScrollView;
    std::shared_ptr<platform::ui::PageControl> mPageControl;
    std::weak_ptr<GoodsDetailRecommendCellDelegate> delegate;

    void scrollViewItemBtnClick(platform::ui::Button& sender);

    std::string className() const override { return "GoodsDetailRecommendCell"; }

  private:
    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
    void clearItems();

    std::vector<std::string> modelArray_;
    std::vector<std::shared_ptr<platform::ui::Button>> items_;
};

}  // namespace vomo
