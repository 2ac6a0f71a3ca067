/*
 * Builds a banner row whose size is set by a Look: the top offset, the picture height, the
 * fallback picture and an optional top line. When it has picture addresses, it adds a
 * self-playing, looping carousel that asks the cell for the page count, the addresses and the
 * placeholders. A page tap is looked up in the separate bannerArray item list and passed to the
 * weakly held delegate. With no addresses, only the background image view shows the fallback
 * picture and cycleScrollView stays null.
 */
#include "app/Home/IndexBannerCell.h"

#include "app/Common/ScreenWidth.h"
#include "app/Home/HomeLightGrey.h"
#include "app/Home/IndexBannerCellDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

namespace {

constexpr double kAutoScrollSeconds = 5;

}  // namespace

// The default Look puts the pictures at the top edge, 0.4 of the screen width high, with no line;
// at a width of 375 the cell is 150 high.
IndexBannerCell::IndexBannerCell(Style style, std::string reuseIdentifier, std::vector<std::string> menuArray)
    : IndexBannerCell(style, std::move(reuseIdentifier), std::move(menuArray),
                      Look{0, screenWidth() * 0.4, "青禾到家轮播图默认", false}) {}

IndexBannerCell::IndexBannerCell(Style style, std::string reuseIdentifier, std::vector<std::string> menuArray,
                                 Look look)
    : TableViewCell(style, std::move(reuseIdentifier)),
      bannerURLsArray(std::move(menuArray)),
      look_(std::move(look)) {
    const double width = screenWidth();
    // The row's height is the picture offset plus the picture height, so any line drawn above the
    // pictures fits inside the row.
    setFrame(ui::Rect(0, 0, width, look_.top + look_.height));
    contentView().setFrame(bounds());
    setBackgroundColor(ui::Color::clearColor());
    if (look_.topLine) {
        auto line = ui::View::create(ui::Rect(0, 0, width, 0.5));
        line->setBackgroundColor(homeLightGrey());
        contentView().addSubview(line);
    }
    auto imageView = ui::ImageView::create(ui::Rect(0, look_.top, width, look_.height));
    if (!bannerURLsArray.empty()) {
        // initViews must run before configBannerScrollView, because configBannerScrollView
        // dereferences the carousel that initViews creates.
        initViews();
        configBannerScrollView();
        cycleScrollView->reloadData([] {});
    } else {
        imageView->setImage(ui::Image::imageNamed(look_.defaultImage));
    }
    backgroundView = imageView;
}

IndexBannerCell::~IndexBannerCell() {
    if (cycleScrollView) {
        // Detaches the cell so the carousel, which is still held as a subview, does not call back
        // into a cell that is being destroyed.
        cycleScrollView->setDataSource(nullptr);
        cycleScrollView->setDelegate(nullptr);
    }
}

void IndexBannerCell::initViews() {
    cycleScrollView = ui::BannerCarousel::create(ui::Rect(0, look_.top, screenWidth(), look_.height));
    contentView().addSubview(cycleScrollView);
}

void IndexBannerCell::configBannerScrollView() {
    cycleScrollView->autoPlayInterval = kAutoScrollSeconds;
    cycleScrollView->setDataSource(this);
    cycleScrollView->setDelegate(this);
    cycleScrollView->infiniteLoop = true;
    cycleScrollView->setAutoPlay(true);
}

void IndexBannerCell::adjustBannerHeightByScreenWidth() {
    if (cycleScrollView) {
        const double width = screenWidth();
        cycleScrollView->setFrame(ui::Rect(0, 0, width, width * 0.246));
    }
}

long IndexBannerCell::numberOfPagesInCarousel(ui::BannerCarousel&) {
    return static_cast<long>(bannerURLsArray.size());
}

std::string IndexBannerCell::urlOfPage(ui::BannerCarousel&, long index) {
    // An index outside the address list yields an empty address instead of a read past the end of
    // the list.
    return index >= 0 && index < static_cast<long>(bannerURLsArray.size())
               ? bannerURLsArray[static_cast<std::size_t>(index)]
               : std::string();
}

ui::ImagePtr IndexBannerCell::placeholderImageOfPage(ui::BannerCarousel&, long) {
    return ui::Image::imageNamed(look_.defaultImage);
}

void IndexBannerCell::didSelectPage(ui::BannerCarousel&, long index) {
    platform::foundation::logLine("didSelectedAtIndex:" + std::to_string(index));
    // The owner keeps the two lists in step; a page without an item opens nothing.
    if (index < 0 || index >= static_cast<long>(bannerArray.size())) {
        return;
    }
    if (auto target = delegate.lock()) {
        target->indexBannerCellBtnClick(bannerArray[static_cast<std::size_t>(index)]);
    }
}

}  // namespace vomo
