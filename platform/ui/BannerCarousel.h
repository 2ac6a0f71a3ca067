#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Timer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace platform::ui {

class BannerCarousel;

class BannerCarouselDataSource {
  public:
    virtual ~BannerCarouselDataSource() = default;
    virtual long numberOfPagesInCarousel(BannerCarousel& carousel) = 0;
    /// The address of page `index`'s picture.
    virtual std::string urlOfPage(BannerCarousel& carousel, long index) = 0;
    virtual View::ContentMode contentModeOfPage(BannerCarousel&, long) {
        return View::ContentMode::ScaleToFill;
    }
    /// Shown on the page until its picture has loaded.
    virtual ImagePtr placeholderImageOfPage(BannerCarousel&, long) { return nullptr; }
};

class BannerCarouselDelegate {
  public:
    virtual ~BannerCarouselDelegate() = default;
    virtual void didScrollToPage(BannerCarousel&, long) {}
    virtual void didSelectPage(BannerCarousel& carousel, long index) = 0;
};

/// A row of banner pictures shown one page at a time, turning by itself every `autoPlayInterval` seconds
/// while autoplay is on. With `infiniteLoop` the last page is followed by the first; without it autoplay
/// stops on the last page. Pages come from the data source on `reloadData`; each page is an image view
/// that loads its picture's address through the image cache and shows the placeholder until it is there. A
/// tap on a page tells the delegate its index. Data source and delegate are not owned; the autoplay timer
/// ends with the carousel.
class BannerCarousel : public View {
  public:
    static std::shared_ptr<BannerCarousel> create(const Rect& frame = {});
    explicit BannerCarousel(const Rect& frame = {});
    ~BannerCarousel() override;

    void setDataSource(BannerCarouselDataSource* dataSource) { dataSource_ = dataSource; }
    void setDelegate(BannerCarouselDelegate* delegate) { delegate_ = delegate; }

    double autoPlayInterval = 5;
    bool infiniteLoop = true;
    void setAutoPlay(bool on);
    bool autoPlay() const { return autoPlay_; }

    /// Asks the data source for the pages again, back on the first page, and calls `completion` on a later
    /// turn of the main loop.
    void reloadData(std::function<void()> completion = nullptr);
    long numberOfPages() const { return static_cast<long>(pages_.size()); }
    long currentPage() const { return current_; }
    /// Moves to page `index` (out of range does nothing) and tells the delegate.
    void scrollToPage(long index);
    /// A tap on the page shown now; returns whether there was one.
    bool tapCurrentPage();
    /// A tap on page `index` (the driver's tap on that page); out of range does nothing.
    void tapPage(long index);
    const std::vector<std::shared_ptr<ImageView>>& pageViews() const { return pages_; }

    std::string className() const override { return "BannerCarousel"; }
    std::string describe() const override;

  private:
    void restartTimer();
    void turn();

    BannerCarouselDataSource* dataSource_ = nullptr;
    BannerCarouselDelegate* delegate_ = nullptr;
    bool autoPlay_ = true;
    long current_ = 0;
    std::vector<std::shared_ptr<ImageView>> pages_;
    std::shared_ptr<foundation::Timer> timer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ui
