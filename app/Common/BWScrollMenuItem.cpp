/*
 * Animates a menu title between its normal and selected looks. `setSelected` works out how far the
 * rate still has to move and a step for each frame, then registers a main-loop frame callback that
 * calls `rateChange` until that distance is used up. `stopLink` ends any earlier callback first,
 * and it runs again on destruction.
 */
#include "app/Common/BWScrollMenuItem.h"

#include <cmath>

#include "app/Common/BWScrollMenuItemDelegate.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

using platform::ui::Color;

std::shared_ptr<BWScrollMenuItem> BWScrollMenuItem::create(const platform::ui::Rect& frame) {
    return std::make_shared<BWScrollMenuItem>(frame);
}

BWScrollMenuItem::BWScrollMenuItem(const platform::ui::Rect& frame) : Label(frame) {
    numberOfLines = 0;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    tap->addTarget([this](platform::ui::GestureRecognizer&) {
        if (delegate != nullptr)
            delegate->didTapMenuItem(*this);
    });
    addGestureRecognizer(tap);
}

BWScrollMenuItem::~BWScrollMenuItem() {
    stopLink();
}

double BWScrollMenuItem::speedFactor() {
    if (speedFactor_ <= 0)
        speedFactor_ = 10;
    return speedFactor_;
}

void BWScrollMenuItem::setRate(double rate) {
    rate_ = rate;
    auto mix = [rate](double from, double to) { return from + (to - from) * rate; };
    textColor =
        Color{mix(normalColor_.red, selectedColor_.red), mix(normalColor_.green, selectedColor_.green),
              mix(normalColor_.blue, selectedColor_.blue), mix(normalColor_.alpha, selectedColor_.alpha)};
    // With sizes 17 and 20, q is 0.85, so rate 0.5 scales to 0.925 and rate 1 gives full size.
    const double q = normalSize / selectedSize;
    const double scale = q + (1 - q) * rate;
    setTransform(platform::ui::AffineTransform::makeScale(scale, scale));
}

void BWScrollMenuItem::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    sign_ = selected ? 1 : -1;
    // Deselecting at rate 0.3 gives a gap of 0.3, and with the default factor of 10 each frame
    // moves the rate by 0.03.
    gap_ = selected ? 1 - rate_ : rate_;
    step_ = gap_ / speedFactor();
    stopLink();
    std::weak_ptr<View> weak = sharedView();
    // The callback holds the item only weakly, so a frame that arrives after the item is gone does
    // nothing.
    link_ = platform::foundation::MainLoop::main().addFrameCallback([this, weak] {
        if (auto keep = weak.lock())
            rateChange();
    });
}

void BWScrollMenuItem::rateChange() {
    if (gap_ > 0.000001) {
        gap_ -= step_;
        // If the last step overshoots, the rate is rounded to the nearest whole number.
        if (gap_ < 0)
            setRate(std::floor(rate_ + sign_ * step_ + 0.5));
        else
            setRate(rate_ + sign_ * step_);
    } else {
        // When the gap is used up exactly or almost exactly, the rate still ends on a whole number
        // before the callback stops.
        setRate(std::floor(rate_ + 0.5));
        stopLink();
    }
}

bool BWScrollMenuItem::isAnimating() const {
    return link_ && link_->isValid();
}

void BWScrollMenuItem::stopLink() {
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
}

}  // namespace vomo
