/*
 * Lays out a bar's items in one row from a 12-point left margin, each at a width set by its kind,
 * with flexible spaces splitting what remains. Setting items swaps the custom views among the
 * subviews and lays out at once. The per-item frames are kept in item order, so they are current
 * when frameOfItem reads them.
 */
#include "platform/ui/Toolbar.h"

#include <algorithm>

#include "platform/ui/TextMetric.h"

namespace platform::ui {

namespace {

// Title and image items add 20 to their text or image width, with titles measured in the 17-point
// system font. A missing image or custom view counts as zero, and flexible spaces get their share
// later, in layout.
double naturalWidth(const BarButtonItem& item) {
    switch (item.kind()) {
        case BarButtonItem::Kind::Title:
            return TextMetric::widthOfText(item.title(), Font::systemFontOfSize(17)) + 20;
        case BarButtonItem::Kind::Image:
            return (item.image() ? item.image()->size().width : 0) + 20;
        case BarButtonItem::Kind::CustomView:
            return item.customView() ? item.customView()->frame().width() : 0;
        case BarButtonItem::Kind::FixedSpace:
            return item.width();
        case BarButtonItem::Kind::FlexibleSpace:
            return 0;
    }
    return 0;
}

}  // namespace

std::shared_ptr<Toolbar> Toolbar::create(const Rect& frame) {
    return std::make_shared<Toolbar>(frame);
}

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

// Only old custom views still in this bar are detached, so one moved elsewhere stays where it is.
void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool) {
    for (auto& old : items_) {
        if (old && old->customView() && old->customView()->superview() == this)
            old->customView()->removeFromSuperview();
    }
    items_ = std::move(items);
    for (auto& item : items_) {
        if (item && item->customView())
            addSubview(item->customView());
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void Toolbar::layoutSubviews() {
    const Rect b = bounds();
    double fixed = 0;
    long flexible = 0;
    for (auto& item : items_) {
        if (!item)
            continue;
        if (item->kind() == BarButtonItem::Kind::FlexibleSpace) {
            ++flexible;
        } else {
            fixed += naturalWidth(*item);
        }
    }
    const double margin = 12;
    // Example: a bar 375 wide with 100 of fixed widths and two flexible spaces gives each (375 -
    // 24 - 100) / 2 = 125.5. Items that overflow clamp the share to zero.
    const double share =
        flexible > 0 ? std::max(0.0, b.width() - 2 * margin - fixed) / static_cast<double>(flexible) : 0;
    frames_.assign(items_.size(), Rect());
    double x = margin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (!item)
            continue;
        const double w = item->kind() == BarButtonItem::Kind::FlexibleSpace ? share : naturalWidth(*item);
        double h = b.height();
        // Custom views keep their own height and are centred: a view 30 high in a bar 44 high gets
        // y = 7.
        if (item->kind() == BarButtonItem::Kind::CustomView && item->customView()) {
            h = item->customView()->frame().height();
        }
        frames_[i] = Rect(x, (b.height() - h) / 2, w, h);
        if (item->kind() == BarButtonItem::Kind::CustomView && item->customView()) {
            item->customView()->setFrame(frames_[i]);
        }
        x += w;
    }
}

Rect Toolbar::frameOfItem(const BarButtonItem* item) const {
    for (std::size_t i = 0; i < items_.size() && i < frames_.size(); ++i) {
        if (items_[i].get() == item)
            return frames_[i];
    }
    return Rect();
}

std::string Toolbar::describe() const {
    std::string out = className();
    for (auto& item : items_) {
        if (item)
            out += " " + item->describe();
    }
    return out;
}

}  // namespace platform::ui
