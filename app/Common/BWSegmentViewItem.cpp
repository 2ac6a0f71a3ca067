/*
 * Keeps a tab button's clicked state and shows it in the title colour: red while clicked, dark
 * grey otherwise.
 */
#include "app/Common/BWSegmentViewItem.h"

#include "platform/foundation/Log.h"

namespace vomo {

using platform::ui::Color;

std::shared_ptr<BWSegmentViewItem> BWSegmentViewItem::create(const platform::ui::Rect& frame) {
    return std::make_shared<BWSegmentViewItem>(frame);
}

BWSegmentViewItem::BWSegmentViewItem(const platform::ui::Rect& frame) : Button(ButtonType::Custom, frame) {}

void BWSegmentViewItem::setClicked(bool clicked) {
    platform::foundation::logLine("BWSegmentViewItem " + titleForState(Normal).value_or(""));
    // Without repeat selection an unchanged value returns early and skips the recolour.
    if (!canRepeatSelected_ && clicked == clicked_)
        return;
    clicked_ = clicked;
    setTitleColor(clicked ? Color::redColor() : Color::darkGrayColor(), Normal);
}

}  // namespace vomo
