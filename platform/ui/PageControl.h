#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

namespace platform::ui {

/// A row of dots for the pages of a pager. A tap on the control moves one page on (sending
/// value-changed), as on the phone when the right half is tapped.
class PageControl : public Control {
  public:
    static std::shared_ptr<PageControl> create(const Rect& frame = {});
    explicit PageControl(const Rect& frame = {});

    long numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(long pages);
    long currentPage() const { return currentPage_; }
    /// Kept within the pages; sends nothing (only a shopper's tap does).
    void setCurrentPage(long page);
    bool hidesForSinglePage = false;
    std::optional<Color> pageIndicatorTintColor;
    std::optional<Color> currentPageIndicatorTintColor;

    bool tap() override;
    /// 16 points per dot, 37 high.
    Size sizeForNumberOfPages(long pages) const { return Size{16.0 * static_cast<double>(pages), 37}; }
    std::string className() const override { return "PageControl"; }
    std::string describe() const override;

  private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
};

}  // namespace platform::ui
