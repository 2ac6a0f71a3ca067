/*
 * Lays recommended goods out as buttons in a paging scroll view, three to a screen-wide page, with
 * a page control below. setModelArray throws away the old buttons and builds new ones. A button
 * tap goes through scrollViewItemBtnClick, which checks the tag and passes the tap to the
 * delegate. The end of a swipe moves the dots, and a tap on the dots moves the scroll view. The
 * destructor detaches the scroll delegate and every target, because they point at this cell.
 */
#include "app/Shop/GoodsDetailRecommendCell.h"

#include <cmath>

#include "app/Common/GoodsPicture.h"
#include "app/Network/AppConfig.h"
#include "app/Shop/GoodsDetailRecommendCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

namespace {

constexpr double kRecommendDotsHeight = 20;

double recommendItemWidth() {
    // A third of the screen: 375 gives 125.
    return ui::Screen::mainScreen().bounds().width() / GoodsDetailRecommendCell::kPerPage;
}

// The picture fills the item's width less 10 on each side; name and price lie under it.
double recommendStripHeight() {
    // The picture is itemWidth - 20 tall, with a 10-point top inset and 44 points for the labels:
    // 125 gives 159.
    return recommendItemWidth() - 20 + 10 + 44;
}

}  // namespace

GoodsDetailRecommendCell::GoodsDetailRecommendCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    const double strip = recommendStripHeight();
    // The dots take the last 20 points: 159 + 20 = 179 for a 375 screen.
    setFrame(Rect{0, 0, width, strip + kRecommendDotsHeight});
    selectionStyle = SelectionStyle::None;

    mScrollView = ui::ScrollView::create(Rect{0, 0, width, strip});
    mScrollView->pagingEnabled = true;
    mScrollView->showsHorizontalScrollIndicator = false;
    mScrollView->alwaysBounceVertical = false;
    // Registered as a raw pointer, so the destructor must clear it.
    mScrollView->setDelegate(this);
    contentView().addSubview(mScrollView);

    mPageControl = ui::PageControl::create(Rect{0, strip, width, kRecommendDotsHeight});
    mPageControl->hidesForSinglePage = true;
    mPageControl->pageIndicatorTintColor = ui::Color::lightGrayColor();
    mPageControl->currentPageIndicatorTintColor = ui::Color::redColor();
    // A tap on the dots turns the page they now point at.
    mPageControl->addTarget(this, "pageChanged:", Control::ValueChanged, [this](Control&) {
        // Page n scrolls to n times the frame width, with animation.
        mScrollView->setContentOffset(
            {static_cast<double>(mPageControl->currentPage()) * mScrollView->frame().width(), 0}, true);
    });
    contentView().addSubview(mPageControl);
    // Starts with no goods, no pages and a zero-width content size.
    setModelArray({});
}

GoodsDetailRecommendCell::~GoodsDetailRecommendCell() {
    // The scroll view and the page control may outlive the cell, and both hold this cell as a raw
    // pointer.
    mScrollView->setDelegate(nullptr);
    mPageControl->removeTarget(this);
    clearItems();
}

void GoodsDetailRecommendCell::clearItems() {
    for (const auto& item : items_) {
        // The target is removed before the button leaves the strip, so a button still held
        // elsewhere cannot call into a freed cell.
        item->removeTarget(this);
        item->removeFromSuperview();
    }
    items_.clear();
}

void GoodsDetailRecommendCell::setModelArray(std::vector<std::string> pictures) {
    modelArray_ = std::move(pictures);
    clearItems();
    const double width = ui::Screen::mainScreen().bounds().width();
    const double itemWidth = recommendItemWidth();
    const long count = static_cast<long>(modelArray_.size());
    // Rounds up: 7 goods make (7 + 2) / 3 = 3 pages.
    const long pages = (count + kPerPage - 1) / kPerPage;
    for (long i = 0; i < count; ++i) {
        // Page, then column: with a 375 screen, i = 4 lies on page 1, column 1, so x = 375 + 125 =
        // 500.
        const double x =
            static_cast<double>(i / kPerPage) * width + static_cast<double>(i % kPerPage) * itemWidth;
        auto item =
            ui::Button::create(ui::Button::ButtonType::Custom, Rect{x, 0, itemWidth, recommendStripHeight()});
        item->tag = kItemTag + i;
        item->addTarget(this, "scrollViewItemBtnClick:", Control::TouchUpInside, [this](Control& sender) {
            scrollViewItemBtnClick(static_cast<ui::Button&>(sender));
        });

        auto picture = ui::ImageView::create(Rect{10, 10, itemWidth - 20, itemWidth - 20});
        item->addSubview(picture);
        const auto& path = modelArray_[static_cast<std::size_t>(i)];
        // An empty path loads an empty address rather than the bare image base.
        GoodsPicture::load(*picture, path.empty() ? std::string() : AppConfig::imageUrl(path));

        auto name = ui::Label::create(Rect{10, itemWidth - 5, itemWidth - 20, 20});
        name->font = ui::Font::systemFontOfSize(12);
        name->textColor = ui::Color::darkGrayColor();
        name->setText(kSampleName);
        item->addSubview(name);

        auto price = ui::Label::create(Rect{10, itemWidth + 15, itemWidth - 20, 20});
        price->font = ui::Font::systemFontOfSize(13);
        price->textColor = ui::Color::redColor();
        price->setText(kSamplePrice);
        item->addSubview(price);

        mScrollView->addSubview(item);
        items_.push_back(std::move(item));
    }
    // The content is as wide as the pages, and the strip and dots go back to page 0.
    mScrollView->setContentSize({static_cast<double>(pages) * width, recommendStripHeight()});
    mScrollView->setContentOffset({0, 0});
    mPageControl->setNumberOfPages(pages);
    mPageControl->setCurrentPage(0);
}

void GoodsDetailRecommendCell::scrollViewItemBtnClick(ui::Button& sender) {
    // Skips any button whose tag does not map into the current modelArray.
    const long index = sender.tag - kItemTag;
    if (index < 0 || index >= static_cast<long>(modelArray_.size())) {
        return;
    }
    if (auto target = delegate.lock()) {
        target->scrollViewItemBtnClick(sender);
    }
}

void GoodsDetailRecommendCell::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.frame().width();
    if (width > 0) {
        // Rounds to the nearest page, so an offset of 380 on a 375 frame gives page 1. The
        // zero-width check avoids dividing by zero.
        mPageControl->setCurrentPage(std::lround(scrollView.contentOffset().x / width));
    }
}

}  // namespace vomo
