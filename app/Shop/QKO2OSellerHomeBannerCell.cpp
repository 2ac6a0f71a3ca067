/*
 * Runs the shop home's banner row. The constructor sizes the cell and creates the carousel, and
 * `awakeFromNib` connects the carousel, starts observing the refresh notification and adds the
 * default picture. `setBannerURLsArray` then decides whether to reload, from whether the list
 * changed or the `needRemoveSubviews` flag is set, and the data source methods answer the carousel
 * from `bannerURLsArray`. Taps on a page go to the weak delegate.
 */
#include "app/Shop/QKO2OSellerHomeBannerCell.h"

#include <utility>

#include "app/Shop/QKO2OSellerHomeBannerCellDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Rect;

QKO2OSellerHomeBannerCell::QKO2OSellerHomeBannerCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The row is 0.4 × the screen width high, for example 150 on a 375-wide screen.
    const double width = foundation::Screen::main().width;
    setFrame(Rect(0, 0, width, 0.4 * width));
    contentView().setFrame(bounds());
    selectionStyle = SelectionStyle::None;
    // The carousel gets its data source and delegate only in `awakeFromNib`, so that call has to
    // come before the carousel is asked for pages.
    cycleScrollView = ui::BannerCarousel::create(bounds());
    contentView().addSubview(cycleScrollView);
}

QKO2OSellerHomeBannerCell::~QKO2OSellerHomeBannerCell() {
    cycleScrollView->setDataSource(nullptr);
    cycleScrollView->setDelegate(nullptr);
}

void QKO2OSellerHomeBannerCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // A refresh notification sets the flag, so the next list reloads the carousel even when it
    // equals the one shown.
    refreshObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "BannerDataHasRefreshSuccess", nullptr,
        [this](const foundation::Notification&) { needRemoveSubviews = true; });
    cycleScrollView->setDataSource(this);
    cycleScrollView->setDelegate(this);
    cycleScrollView->infiniteLoop = true;
    // Set so the first list given after waking always reloads.
    needRemoveSubviews = true;
    // The tag check keeps a second wake from adding a second default picture. It sits 5 points
    // inside the row, for example 365 × 140 on a 375-wide screen.
    if (contentView().viewWithTag(kPlaceholderTag) == nullptr) {
        const double width = foundation::Screen::main().width;
        auto placeholder = ui::ImageView::create(Rect(5, 5, width - 10, 0.4 * width - 10));
        placeholder->tag = kPlaceholderTag;
        placeholder->setImage(ui::Image::imageNamed(kPlaceholderImage));
        contentView().addSubview(placeholder);
    }
}

void QKO2OSellerHomeBannerCell::setBannerURLsArray(std::vector<std::string> urls) {
    // Compared before the move, because the move changes `urls`.
    const bool changed = urls != bannerURLsArray;
    bannerURLsArray = std::move(urls);
    // Any non-empty list removes the default picture, and an empty list never puts it back.
    if (!bannerURLsArray.empty()) {
        if (auto* placeholder = contentView().viewWithTag(kPlaceholderTag)) {
            placeholder->removeFromSuperview();
        }
    }
    // The same list with no forced reload leaves the carousel as it is.
    if (!needRemoveSubviews && !changed) {
        return;
    }
    // With 0 or 1 banner there is nothing to turn to, so turning and looping are off. With 3
    // banners the carousel loops and turns every `kAutoPlaySeconds`.
    if (bannerURLsArray.size() < 2) {
        cycleScrollView->autoPlayInterval = 0;
        cycleScrollView->infiniteLoop = false;
        cycleScrollView->setAutoPlay(false);
    } else {
        cycleScrollView->autoPlayInterval = kAutoPlaySeconds;
        cycleScrollView->infiniteLoop = true;
        cycleScrollView->setAutoPlay(true);
    }
    // The completion may run after the cell is gone. It clears the flag only when the weak pointer
    // still locks, and it touches `this` only then.
    std::weak_ptr<ui::View> weakSelf = sharedView();
    cycleScrollView->reloadData([weakSelf, this] {
        if (weakSelf.lock()) {
            needRemoveSubviews = false;
        }
    });
}

long QKO2OSellerHomeBannerCell::numberOfPagesInCarousel(ui::BannerCarousel&) {
    return static_cast<long>(bannerURLsArray.size());
}

std::string QKO2OSellerHomeBannerCell::urlOfPage(ui::BannerCarousel&, long index) {
    // An index outside the list gets an empty address.
    if (index < 0 || static_cast<std::size_t>(index) >= bannerURLsArray.size()) {
        return "";
    }
    return bannerURLsArray[static_cast<std::size_t>(index)];
}

ui::View::ContentMode QKO2OSellerHomeBannerCell::contentModeOfPage(ui::BannerCarousel&, long) {
    return ui::View::ContentMode::ScaleAspectFill;
}

ui::ImagePtr QKO2OSellerHomeBannerCell::placeholderImageOfPage(ui::BannerCarousel&, long) {
    return ui::Image::imageNamed(kPlaceholderImage);
}

void QKO2OSellerHomeBannerCell::didSelectPage(ui::BannerCarousel&, long index) {
    // A negative index is dropped, and so is a tap when the delegate has gone.
    if (index < 0) {
        return;
    }
    if (auto target = delegate.lock()) {
        target->sellerHomeBannerCellBannerClickIndex(static_cast<unsigned long>(index), *this);
    }
}

}  // namespace vomo
