/*
 * Lays out and describes the bar for the top controller's navigation item. showItem records the
 * item, subscribes to its changes and calls rebuild, which makes the item's custom views the bar's
 * subviews. computeLayout places the back button, the left items from the left edge, the right
 * items from the right edge, and the title in the room between them. layoutSubviews and the frame
 * queries all read that one computation. The item is held by raw pointer, and its change observer
 * is cleared when another item is shown or the bar is destroyed.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetric.h"

namespace platform::ui {

namespace {

/// The room between the bar's edge and its outermost item (a fixed space of -16 puts an item on the edge).
constexpr double kEdgeMargin = 16;
constexpr double kItemSpacing = 8;
/// A plain item's title, the back button's title and the bar's title are drawn at this size unless the
/// screens set a font.
constexpr double kItemFontSize = 17;
constexpr double kBackArrowWidth = 13;
constexpr double kIconSize = 24;

// Gives the size an item takes before any width it sets itself. A custom view keeps its frame
// size. An image is at least 30 wide and fills the bar's height; a missing or empty image counts
// as 24×24. A title is its text width plus 4. Spaces have no natural size, because place handles
// them itself.
Size naturalSize(const BarButtonItem& item, double barHeight) {
    switch (item.kind()) {
        case BarButtonItem::Kind::CustomView: {
            const Rect f = item.customView() ? item.customView()->frame() : Rect();
            return f.size;
        }
        case BarButtonItem::Kind::Image: {
            Size s = item.image() ? item.image()->size() : Size{};
            if (s.width <= 0 || s.height <= 0)
                s = Size{kIconSize, kIconSize};
            return Size{std::max(s.width, 30.0), barHeight};
        }
        case BarButtonItem::Kind::Title: {
            const Font font =
                BarButtonItem::appearance().titleFont.value_or(Font::systemFontOfSize(kItemFontSize));
            return Size{TextMetric::widthOfText(item.title(), font) + 4, barHeight};
        }
        case BarButtonItem::Kind::FixedSpace:
        case BarButtonItem::Kind::FlexibleSpace:
            break;
    }
    return Size{};
}

}  // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance shared;
    return shared;
}

NavigationBar::NavigationBar() : View(Rect(0, 20, Screen::mainScreen().bounds().width(), kHeight)) {}

NavigationBar::~NavigationBar() {
    if (topItem_ != nullptr)
        topItem_->setChangeObserver(nullptr);
}

void NavigationBar::showItem(NavigationItem* item, bool showsBack, std::string backTitle) {
    // The old item's observer is dropped only when the item changes. Showing the same item again
    // just replaces its observer.
    if (topItem_ != nullptr && topItem_ != item)
        topItem_->setChangeObserver(nullptr);
    topItem_ = item;
    showsBack_ = showsBack;
    backTitle_ = std::move(backTitle);
    if (topItem_ != nullptr) {
        // The observer holds the bar weakly, so an item that outlives the bar neither keeps it
        // alive nor rebuilds a destroyed bar.
        std::weak_ptr<View> weak = sharedView();
        topItem_->setChangeObserver([weak] {
            if (auto bar = std::static_pointer_cast<NavigationBar>(weak.lock()))
                bar->rebuild();
        });
    }
    rebuild();
}

void NavigationBar::rebuild() {
    std::vector<std::shared_ptr<View>> wanted;
    if (topItem_ != nullptr) {
        for (auto& item : topItem_->leftBarButtonItems()) {
            if (item && item->customView())
                wanted.push_back(item->customView());
        }
        if (topItem_->titleView())
            wanted.push_back(topItem_->titleView());
        for (auto& item : topItem_->rightBarButtonItems()) {
            if (item && item->customView())
                wanted.push_back(item->customView());
        }
    }
    // Views that stay are only reordered: taking them out would end the editing of a search field in the
    // title view whenever the items beside it change.
    const auto present = subviews();
    // This walks a copy of the subview list, because removing views changes the live list.
    for (const auto& view : present) {
        if (std::find(wanted.begin(), wanted.end(), view) == wanted.end())
            view->removeFromSuperview();
    }
    // Each wanted view is brought to the front in turn, which leaves the subviews in order: left
    // items, title view, right items.
    for (const auto& view : wanted) {
        if (view->superview() == this)
            bringSubviewToFront(view.get());
        else
            addSubview(view);
    }
    setNeedsLayout();
}

NavigationBar::Layout NavigationBar::computeLayout() const {
    Layout layout;
    const Rect b = bounds();
    const double width = b.width();
    const double height = b.height();
    // Bars 414 points wide or more get a 20-point edge margin instead of 16.
    const double margin = width >= 414 ? 20 : kEdgeMargin;
    double left = margin;
    double right = width - margin;
    if (topItem_ == nullptr) {
        // With no item, the title is an empty rectangle at the bar's centre.
        layout.title = Rect(width / 2, 0, 0, height);
        return layout;
    }
    auto place = [&](const BarButtonItem& item, bool fromLeft) {
        if (item.kind() == BarButtonItem::Kind::FixedSpace) {
            (fromLeft ? left : right) += fromLeft ? item.width() : -item.width();
            return;
        }
        if (item.kind() == BarButtonItem::Kind::FlexibleSpace)
            return;
        Size s = naturalSize(item, height);
        if (item.width() > 0)
            s.width = item.width();
        // Right items are placed from the right edge inwards, so the first right item ends up
        // outermost.
        const double x = fromLeft ? left : right - s.width;
        layout.items.push_back({&item, Rect(x, (height - s.height) / 2, s.width, s.height)});
        if (fromLeft) {
            left = x + s.width + kItemSpacing;
        } else {
            right = x - kItemSpacing;
        }
    };
    const bool hasLeft = !topItem_->leftBarButtonItems().empty();
    // A back button shows only when showItem asked for one, the item has no left items and it does
    // not hide the back button.
    if (showsBack_ && !hasLeft && !topItem_->hidesBackButton()) {
        // The back button sits closer to the edge than items do; a title moved out of sight takes no room.
        const Point shift = BarButtonItem::appearance().backButtonTitlePositionAdjustment;
        // The title counts as shown only while its vertical shift stays within half the bar's
        // height. On a 44-point bar, a shift of −100 hides it, and the button is just the 25-point
        // arrow.
        const bool titleShows = !backTitle_.empty() && shift.y > -height / 2 && shift.y < height / 2;
        double w = kBackArrowWidth + 12;
        if (titleShows)
            w += 6 + TextMetric::widthOfText(backTitle_, Font::systemFontOfSize(kItemFontSize));
        layout.back = Rect(8, 0, w, height);
        left = 8 + w + kItemSpacing;
    }
    for (auto& item : topItem_->leftBarButtonItems()) {
        if (item)
            place(*item, true);
    }
    for (auto& item : topItem_->rightBarButtonItems()) {
        if (item)
            place(*item, false);
    }
    Size title;
    if (topItem_->titleView()) {
        title = topItem_->titleView()->frame().size;
    } else {
        const Font font =
            titleFont.value_or(appearance().titleFont.value_or(Font::boldSystemFontOfSize(kItemFontSize)));
        title = Size{TextMetric::widthOfText(topItem_->title(), font), height};
    }
    // Centred on the bar when the items leave room, else centred between them.
    const double room = std::max(0.0, right - left);
    title.width = std::min(title.width, room);
    double x = (width - title.width) / 2;
    // Take width 375, a title 100 wide, left 120 and right 300: the centred x of 137.5 lies within
    // [120, 200] and stays. With left 160, x is clamped to 160.
    x = std::clamp(x, left, std::max(left, right - title.width));
    layout.title = Rect(x, (height - title.height) / 2, title.width, title.height);
    return layout;
}

std::optional<Rect> NavigationBar::backButtonFrame() const {
    return computeLayout().back;
}

Rect NavigationBar::titleFrame() const {
    return computeLayout().title;
}

std::vector<NavigationBar::Placement> NavigationBar::itemPlacements() const {
    return computeLayout().items;
}

void NavigationBar::layoutSubviews() {
    const Layout layout = computeLayout();
    for (const auto& placed : layout.items) {
        // Only custom views have a view to move; plain items are placed for the queries alone.
        if (placed.item->kind() == BarButtonItem::Kind::CustomView && placed.item->customView())
            placed.item->customView()->setFrame(placed.frame);
    }
    if (topItem_ != nullptr && topItem_->titleView())
        topItem_->titleView()->setFrame(layout.title);
}

std::string NavigationBar::describe() const {
    std::string out = "NavigationBar";
    if (topItem_ == nullptr)
        return out;
    out += ":";
    bool hasLeft = !topItem_->leftBarButtonItems().empty();
    // This uses the same test as the layout, so describe and backButtonFrame agree on whether a
    // back button shows.
    if (showsBack_ && !hasLeft && !topItem_->hidesBackButton())
        out += " < " + backTitle_ + " |";
    for (auto& item : topItem_->leftBarButtonItems()) {
        if (item)
            out += " " + item->describe();
    }
    if (hasLeft)
        out += " |";
    out += topItem_->titleView() ? " [title view]" : " " + topItem_->title();
    out += " |";
    for (auto& item : topItem_->rightBarButtonItems()) {
        if (item)
            out += " " + item->describe();
    }
    return out;
}

}  // namespace platform::ui
