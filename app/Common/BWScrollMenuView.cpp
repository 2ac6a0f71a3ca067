/*
 * Lays out a horizontal strip of titles with a red underline and handles selection. `setTitles`
 * builds everything: the frames in `itemsframes_`, one `BWScrollMenuItem` per title with tag 1000
 * plus its index, and the underline under the first title. Taps reach `didTapMenuItem`, which
 * selects the item and tells the delegate; `selectItemAtIndex` selects the same way but does not
 * tell it. `select` leaves the look to each item's own animation and slides the underline.
 */
#include "app/Common/BWScrollMenuView.h"

#include <algorithm>
#include <utility>

#include "app/Common/BWScrollMenuItem.h"
#include "app/Common/BWScrollMenuViewDataSource.h"
#include "app/Common/BWScrollMenuViewDelegate.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Rect;

std::shared_ptr<BWScrollMenuView> BWScrollMenuView::create(const Rect& frame) {
    return std::make_shared<BWScrollMenuView>(frame);
}

BWScrollMenuView::BWScrollMenuView(const Rect& frame) : View(frame) {}

BWScrollMenuView::~BWScrollMenuView() {
    for (auto& item : items_) {
        if (item->delegate == this)
            item->delegate = nullptr;
    }
}

long BWScrollMenuView::titlesCount() {
    // Without a data source, no titles are shown.
    return dataSource != nullptr ? dataSource->numbersOfTitlesInMenuView(*this) : 0;
}

void BWScrollMenuView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    const double w = frame().width();
    const double h = frame().height();
    scrollView_ = platform::ui::ScrollView::create(Rect(0, 0, w, h));
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->setBackgroundColor(Color::clearColor());
    scrollView_->scrollsToTop = false;
    addSubview(scrollView_);
    auto line = View::create(Rect(0, h, w, 0.5));
    line->setBackgroundColor(Color::colorWithWhite(0.92));
    addSubview(line);
    indicatorView_ = View::create();
    indicatorView_->setBackgroundColor(Color::redColor());
    scrollView_->addSubview(indicatorView_);

    // A count beyond the titles would name titles that do not exist.
    const auto n =
        static_cast<std::size_t>(std::clamp<long>(titlesCount(), 0, static_cast<long>(titles_.size())));
    itemsframes_.clear();
    double x = 15;
    for (std::size_t i = 0; i < n; ++i) {
        // Each title is measured in a 15-point font plus 10, with 15 points before it. Widths 40
        // and 60 give frames at 15 and 80, and `x` ends at 165.
        const double width =
            platform::ui::TextMetric::widthOfText(titles_[i], platform::ui::Font::systemFontOfSize(15)) + 10;
        itemsframes_.emplace_back(x, 0, width, h);
        x += width + 15;
    }
    double contentWidth = x;
    const double scrollWidth = scrollView_->frame().width();
    if (contentWidth < scrollWidth) {
        const double spare = scrollWidth - contentWidth;
        for (std::size_t i = 0; i < n; ++i) {
            // When the titles are narrower than the strip, mode 0 spreads the spare room evenly:
            // spare 210 with two titles shifts them by 70 and 140. Any other mode shifts every
            // title by half the spare, which centres the group.
            const double shift =
                layoutMode == 0 ? static_cast<double>(i + 1) * spare / static_cast<double>(n + 1) : spare / 2;
            itemsframes_[i].origin.x += shift;
        }
        contentWidth = scrollWidth;
    }
    scrollView_->setContentSize({contentWidth, h});

    items_.clear();
    selectedItem_ = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        auto item = BWScrollMenuItem::create(itemsframes_[i]);
        item->tag = 1000 + static_cast<long>(i);
        item->font = platform::ui::Font::systemFontOfSize(17);
        item->textColor = Color::blackColor();
        item->setText(titles_[i]);
        item->delegate = this;
        item->textAlignment = platform::ui::TextAlignment::Center;
        item->userInteractionEnabled = true;
        item->normalSize = normalSize();
        item->selectedSize = selectedSize();
        item->setNormalColor(normalColor());
        item->setSelectedColor(selectedColor());
        item->setSpeedFactor(speedFactor);
        scrollView_->addSubview(item);
        if (i == 0) {
            // The rate is set before selecting, so the first item already looks selected and its
            // frame callback finds no gap and stops. The other items are already unselected, so
            // `setSelected(false)` returns early for them.
            item->setRate(1);
            item->setSelected(true);
            selectedItem_ = item.get();
            indicatorView_->setFrame(Rect(itemsframes_[0].x(), h - 2, itemsframes_[0].width(), 2));
        } else {
            item->setRate(0);
            item->setSelected(false);
        }
        items_.push_back(item);
    }
}

void BWScrollMenuView::select(BWScrollMenuItem& item) {
    // The new item starts its animation before the old one starts reversing.
    item.setSelected(true);
    if (selectedItem_ != nullptr)
        selectedItem_->setSelected(false);
    selectedItem_ = &item;
    // The index comes from the tag; if it falls outside the stored frames, only the selection
    // changes.
    const auto index = static_cast<std::size_t>(item.tag - 1000);
    if (index >= itemsframes_.size())
        return;
    const Rect target = itemsframes_[index];
    const double h = frame().height();
    auto indicator = indicatorView_;
    // The underline slides over 0.2 s to the stored frame, not to the item's scaled frame.
    View::animateWithDuration(
        0.2, [indicator, target, h] { indicator->setFrame(Rect(target.x(), h - 2, target.width(), 2)); });
}

void BWScrollMenuView::didTapMenuItem(BWScrollMenuItem& item) {
    if (&item == selectedItem_)
        return;
    select(item);
    if (delegate != nullptr)
        delegate->menuViewDidSelectIndex(item.tag - 1000);
}

void BWScrollMenuView::selectItemAtIndex(long index) {
    for (auto& item : items_) {
        // An unknown index, or the one already selected, changes nothing, and the delegate is
        // never told.
        if (item->tag == index + 1000 && item.get() != selectedItem_) {
            select(*item);
            return;
        }
    }
}

void BWScrollMenuView::layoutSubviews() {
    if (!scrollView_)
        return;
    const double w = frame().width();
    const Rect strip = scrollView_->frame();
    // If the strip's centre is more than 5 points right of the menu's middle, the strip moves left
    // by half its extra width. A 320-wide strip at 0 in a 300-wide menu has its centre at 160,
    // past 155, so it moves to -10.
    if (scrollView_->center().x > w / 2 + 5)
        scrollView_->setFrame(
            Rect(strip.x() - (strip.width() - w) / 2, strip.y(), strip.width(), strip.height()));
}

}  // namespace vomo
