/*
 * Builds a row of tab buttons and keeps one of them selected. setTitles lays out one item per
 * title across the view's present width, lets the data source swap each item, and marks the first
 * one selected. Each item's tap goes to btnClick, which moves the selection, updates the
 * repeat-selected flag and tells the delegate. The selection is held weakly, so it follows an item
 * only while something else keeps that item alive.
 */
#include "app/Common/BWSegmentView.h"

#include <utility>

#include "app/Common/BWSegmentViewDataSource.h"
#include "app/Common/BWSegmentViewDelegate.h"
#include "app/Common/BWSegmentViewItem.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

std::shared_ptr<BWSegmentView> BWSegmentView::create(const Rect& frame) {
    return std::make_shared<BWSegmentView>(frame);
}

BWSegmentView::BWSegmentView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::whiteColor());
}

void BWSegmentView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // With no titles the loop never runs, so the division by n = 0 is never reached.
    const auto n = static_cast<double>(titles_.size());
    const double w = frame().width();
    const double h = frame().height();
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const auto index = static_cast<long>(i);
        // Each item gets an equal slice: with a width of 300 and 3 titles, item 1 spans x 100 to
        // 200.
        auto item = BWSegmentViewItem::create(Rect(static_cast<double>(i) * w / n, 0, w / n, h));
        item->tag = index;
        item->titleLabel().font = platform::ui::Font::systemFontOfSize(15);
        item->setTitle(titles_[i], Control::Normal);
        item->adjustsImageWhenHighlighted = false;
        item->addTarget(this, "btnClick:", Control::TouchUpInside,
                        [this](Control& sender) { btnClick(static_cast<BWSegmentViewItem&>(sender)); });
        // A replacement item takes the made item's place for the selection and for the subview
        // added below.
        if (dataSource != nullptr) {
            if (auto replaced = dataSource->menuItem(item, item->tag))
                item = replaced;
        }
        if (i == 0) {
            selectedItem_ = item;
            item->setClicked(true);
        } else {
            item->setTitleColor(Color::darkGrayColor(), Control::Normal);
        }
        addSubview(item);
    }
}

void BWSegmentView::btnClick(BWSegmentViewItem& tapped) {
    auto selected = selectedItem_.lock();
    // A tap on the already selected item is ignored unless that item allows repeat selection.
    if (!tapped.isCanRepeatSelected() && selected.get() == &tapped)
        return;
    if (selected) {
        // A second tap on a clicked item flips the old selection's repeat flag; a tap on another
        // item clears it.
        if (tapped.isClicked())
            selected->setRepeatSelected(!selected->isRepeatSelected());
        else
            selected->setRepeatSelected(false);
    }
    tapped.setClicked(true);
    // The old item stays clicked only when it is the tapped one, so a repeat tap keeps its title
    // red.
    if (selected)
        selected->setClicked(selected.get() == &tapped);
    if (delegate != nullptr)
        delegate->didTapCurrentMenuItem(tapped, tapped.tag, selected.get());
    // The selection is stored after the delegate call, so the delegate receives the previous item
    // as lastMenu.
    selectedItem_ = std::static_pointer_cast<BWSegmentViewItem>(tapped.sharedView());
}

}  // namespace vomo
