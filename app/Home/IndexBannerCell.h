#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/BannerCarousel.h"
#include "platform/ui/TableViewCell.h"

namespace vomo {

class FloorCellData;
class IndexBannerCellDelegate;

/// The full-width picture carousel of a banner floor (home page, life-service channel), 0.4 of the screen
/// width high. Built anew for every display of its row, from the pictures' addresses; the owner then sets
/// the items (`FloorBannerPictures` keeps both in step) and the delegate. It pages by itself every 5
/// seconds, the first page following the last, and hands a tapped page's item to the delegate (held
/// weakly). Without pictures it shows the default banner picture and has no carousel.
class IndexBannerCell : public platform::ui::TableViewCell,
                        public platform::ui::BannerCarouselDataSource,
                        public platform::ui::BannerCarouselDelegate {
  public:
    static constexpr const char* kIdentifier = "IndexBannerCell";

    IndexBannerCell(Style style, std::string reuseIdentifier, std::vector<std::string> menuArray);
    ~IndexBannerCell() override;

    std::vector<std::string> bannerURLsArray;
    std::vector<std::shared_ptr<FloorCellData>> bannerArray;
    /// Null when there are no pictures.
    std::shared_ptr<platform::ui::BannerCarousel> cycleScrollView;
    std::weak_ptr<IndexBannerCellDelegate> delegate;

    void setBannerArray(std::vector<std::shared_ptr<FloorCellData>> items) { bannerArray = std::move(items); }
    /// The carousel at the promotion banner's height; nothing sends it.
    virtual void adjustBannerHeightByScreenWidth();

    long numberOfPagesInCarousel(platform::ui::BannerCarousel& carousel) override;
    std::string urlOfPage(platform::ui::BannerCarousel& carousel, long index) override;
    platform::ui::ImagePtr placeholderImageOfPage(platform::ui::BannerCarousel& carousel,
                                                  long index) override;
    void didSelectPage(platform::ui::BannerCarousel& carousel, long index) override;

    std::string className() const override { return "IndexBannerCell"; }

  protected:
    /// Where the pictures lie in the cell and what shows without any.
    struct Look {
        double top;
        double height;
        std::string defaultImage;
        /// The thin line drawn above the pictures of a promotion banner.
        bool topLine;
    };
    IndexBannerCell(Style style, std::string reuseIdentifier, std::vector<std::string> menuArray, Look look);

  private:
    void initViews();
    void configBannerScrollView();

    Look look_;
};

}  // namespace vomo
