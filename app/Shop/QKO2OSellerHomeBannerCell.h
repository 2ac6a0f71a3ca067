#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/TableViewCell.h"

namespace vomo {

class QKO2OSellerHomeBannerCellDelegate;

/// The shop home's banner row: a carousel of the shop's banners, 0.4 × the screen width high, turning
/// every 5 seconds from two banners on. Until it has banners it shows the default picture (tag 999).
///
/// The carousel is reloaded whenever the row is given a list of banners other than the one it shows (and
/// after "BannerDataHasRefreshSuccess"), so a refreshed shop home shows its new banners. The reload's
/// completion holds the cell weakly.
class QKO2OSellerHomeBannerCell : public platform::ui::TableViewCell,
                                  public platform::ui::BannerCarouselDataSource,
                                  public platform::ui::BannerCarouselDelegate {
  public:
    static constexpr const char* kReuseIdentifier = "QKO2OSellerHomeBannerCell";
    static constexpr long kPlaceholderTag = 999;
    static constexpr const char* kPlaceholderImage = "青禾到家轮播图默认";
    static constexpr double kAutoPlaySeconds = 5;

    explicit QKO2OSellerHomeBannerCell(std::string reuseIdentifier = kReuseIdentifier);
    ~QKO2OSellerHomeBannerCell() override;

    std::shared_ptr<platform::ui::BannerCarousel> cycleScrollView;
    /// The banners' complete picture addresses.
    std::vector<std::string> bannerURLsArray;
    std::weak_ptr<QKO2OSellerHomeBannerCellDelegate> delegate;
    /// Whether the next list reloads the carousel even when it is the one shown.
    bool needRemoveSubviews = false;

    /// Starts observing "BannerDataHasRefreshSuccess", connects the carousel and puts up the default
    /// picture, as the interface file wakes the row.
    void awakeFromNib() override;
    void setBannerURLsArray(std::vector<std::string> urls);

    long numberOfPagesInCarousel(platform::ui::BannerCarousel& carousel) override;
    std::string urlOfPage(platform::ui::BannerCarousel& carousel, long index) override;
    platform::ui::View::ContentMode contentModeOfPage(platform::ui::BannerCarousel& carousel,
                                                      long index) override;
    platform::ui::ImagePtr placeholderImageOfPage(platform::ui::BannerCarousel& carousel,
                                                  long index) override;
    void didSelectPage(platform::ui::BannerCarousel& carousel, long index) override;

    std::string className() const override { return "QKO2OSellerHomeBannerCell"; }

  private:
    platform::foundation::NotificationCenter::Token refreshObserver_;
};

}  // namespace vomo
