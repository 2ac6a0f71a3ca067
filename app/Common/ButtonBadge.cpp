/*
 * Manages a badge label that sits on a button's corner. setBadgeValue makes the label on the first
 * value that shows, updates its text with a bounce on later changes, and starts removeBadge for an
 * absent, empty or hidden-zero value. Each setter stores its setting and reapplies colours or
 * frame only while a label exists. removeBadge shrinks the label to zero scale and, when that
 * ends, takes it off unless a newer value revived it or this ButtonBadge has been destroyed, which
 * alive_ tracks.
 */
#include "app/Common/ButtonBadge.h"

#include <algorithm>
#include <utility>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"

namespace vomo {

using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::Size;

ButtonBadge::ButtonBadge(const std::shared_ptr<platform::ui::Button>& button) : button_(button) {}

void ButtonBadge::setBadgeValue(std::optional<std::string> value) {
    badgeValue_ = std::move(value);
    auto button = button_.lock();
    // An absent value, an empty string, or "0" while hiding zero is on all remove the badge.
    if (!badgeValue_ || badgeValue_->empty() || (*badgeValue_ == "0" && shouldHideBadgeAtZero_)) {
        removeBadge();
        return;
    }
    if (leaving_ && leaving_ == badge_) {
        // A value that comes while the badge shrinks away keeps it: otherwise the removal at the end of
        // the shrink would take away the badge this value needs.
        leaving_.reset();
        badge_->setTransform(AffineTransform::identity());
    }
    // A first badge needs a live button; if it is gone the value is stored but nothing shows.
    if (!badge_) {
        if (!button)
            return;
        badge_ = Label::create(Rect(badgeOriginX_, badgeOriginY_, 20, 20));
        if (badgeTextColor_)
            badge_->textColor = *badgeTextColor_;
        badge_->setBackgroundColor(badgeBGColor_);
        if (badgeFont_)
            badge_->font = *badgeFont_;
        badge_->textAlignment = platform::ui::TextAlignment::Center;
        badgeInit();
        button->addSubview(badge_);
        // The first value appears without the bounce.
        updateBadgeValueAnimated(false);
    } else {
        updateBadgeValueAnimated(true);
    }
}

void ButtonBadge::badgeInit() {
    const double labelWidth = badge_ ? badge_->frame().width() : 0;
    setBadgeBGColor(Color::redColor());
    setBadgeTextColor(Color::whiteColor());
    setBadgeFont(platform::ui::Font::systemFontOfSize(9));
    setBadgePadding(6);
    setBadgeMinSize(8);
    auto button = button_.lock();
    // badgeInit reads the label's 20-point starting width, so on a 60-point button the origin x
    // becomes 60 - 10 = 50 and the badge straddles the right edge.
    setBadgeOriginX((button ? button->frame().width() : 0) - labelWidth / 2);
    setBadgeOriginY(-8);
    setShouldHideBadgeAtZero(true);
    setShouldAnimateBadge(true);
    // Clipping is turned off so the part of the badge outside the button, such as its top at y -8,
    // stays visible.
    if (button)
        button->setClipsToBounds(false);
}

void ButtonBadge::setBadgeBGColor(std::optional<Color> color) {
    badgeBGColor_ = color;
    if (badge_)
        refreshBadge();
}

void ButtonBadge::setBadgeTextColor(std::optional<Color> color) {
    badgeTextColor_ = color;
    if (badge_)
        refreshBadge();
}

void ButtonBadge::setBadgeFont(std::optional<platform::ui::Font> font) {
    badgeFont_ = std::move(font);
    if (badge_)
        refreshBadge();
}

void ButtonBadge::setBadgePadding(double padding) {
    badgePadding_ = static_cast<float>(padding);
    if (badge_)
        updateBadgeFrame();
}

void ButtonBadge::setBadgeMinSize(double size) {
    badgeMinSize_ = static_cast<float>(size);
    if (badge_)
        updateBadgeFrame();
}

void ButtonBadge::setBadgeOriginX(double x) {
    badgeOriginX_ = static_cast<float>(x);
    if (badge_)
        updateBadgeFrame();
}

void ButtonBadge::setBadgeOriginY(double y) {
    badgeOriginY_ = static_cast<float>(y);
    if (badge_)
        updateBadgeFrame();
}

void ButtonBadge::refreshBadge() {
    if (!badge_)
        return;
    // Unset colours and fonts fall back to black text and a 17-point system font here.
    badge_->textColor = badgeTextColor_.value_or(Color::blackColor());
    badge_->setBackgroundColor(badgeBGColor_);
    badge_->font = badgeFont_.value_or(platform::ui::Font::systemFontOfSize(17));
}

Size ButtonBadge::badgeExpectedSize() const {
    if (!badge_)
        return {};
    // Sizing a copy measures the text's natural size without changing the shown label's frame.
    auto copy = duplicateLabel(*badge_);
    copy->sizeToFit();
    return copy->frame().size;
}

void ButtonBadge::updateBadgeFrame() {
    if (!badge_)
        return;
    const Size expected = badgeExpectedSize();
    // The height is at least badgeMinSize and the width at least the height, so one digit gives a
    // circle: text 6x11 with min 8 and padding 6 gives 17x17 with a corner radius of 8.5.
    const double h = std::max(expected.height, static_cast<double>(badgeMinSize_));
    const double w = std::max(expected.width, h);
    const double height = h + badgePadding_;
    badge_->setFrame(Rect(badgeOriginX_, badgeOriginY_, w + badgePadding_, height));
    badge_->layer().cornerRadius = height / 2;
    badge_->layer().masksToBounds = true;
}

void ButtonBadge::updateBadgeValueAnimated(bool animated) {
    if (!badge_)
        return;
    const std::string value = badgeValue_.value_or("");
    // The bounce runs only when the text changes, scaling from 1.5 down to 1 over 0.2 seconds.
    if (animated && shouldAnimateBadge_ && badge_->text() != value) {
        platform::ui::LayerAnimation bounce;
        bounce.keyPath = "transform.scale";
        bounce.fromValue = 1.5;
        bounce.toValue = 1;
        bounce.duration = 0.2;
        bounce.timingControlPoints = {0.4, 1.3, 1, 1};
        badge_->layer().addAnimation(bounce, "bounceAnimation");
    }
    badge_->setText(value);
    // The frame change that fits the new text animates over 0.2 seconds, or applies at once when
    // not animated.
    platform::ui::View::animateWithDuration(animated ? 0.2 : 0, [this] { updateBadgeFrame(); });
}

std::shared_ptr<Label> ButtonBadge::duplicateLabel(const Label& label) {
    // Copies only the frame, the text and the font.
    auto copy = Label::create(label.frame());
    copy->setText(label.text());
    copy->font = label.font;
    return copy;
}

void ButtonBadge::removeBadge() {
    if (!badge_)
        return;
    // The label is captured by value so the completion can check it is still the one leaving.
    auto label = badge_;
    leaving_ = label;
    // The weak copy of alive_ expires when this ButtonBadge is destroyed, so the completion then
    // touches nothing through this.
    std::weak_ptr<bool> alive = alive_;
    platform::ui::View::animateWithDuration(
        0.2, [label] { label->setTransform(AffineTransform::makeScale(0, 0)); },
        [this, alive, label](bool) {
            // If setBadgeValue revived the label, leaving_ was cleared or changed and the badge
            // stays.
            if (alive.expired() || leaving_ != label)
                return;
            label->removeFromSuperview();
            leaving_.reset();
            badge_.reset();
        });
}

}  // namespace vomo
