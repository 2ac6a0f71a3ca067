#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

/// A numeric badge on a button: a small rounded label that sticks out of the button's top right corner
/// and bounces when its value changes. The label is a subview of the button while a badge shows; the
/// settings live here, so the screen keeps one `ButtonBadge` next to the button it decorates (the
/// button is held weakly: a badge outliving its button does nothing).
///
/// Settings left unset until the first badge is made read as nothing (no colour, no font, zero sizes,
/// switches off); making the badge label sets every default at once, replacing earlier settings.
class ButtonBadge {
  public:
    explicit ButtonBadge(const std::shared_ptr<platform::ui::Button>& button);

    /// The badge label, null while no badge shows.
    const std::shared_ptr<platform::ui::Label>& badge() const { return badge_; }
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    /// Shows `value`; nil, empty or (with `shouldHideBadgeAtZero`) "0" removes the badge.
    void setBadgeValue(std::optional<std::string> value);

    const std::optional<platform::ui::Color>& badgeBGColor() const { return badgeBGColor_; }
    void setBadgeBGColor(std::optional<platform::ui::Color> color);
    const std::optional<platform::ui::Color>& badgeTextColor() const { return badgeTextColor_; }
    void setBadgeTextColor(std::optional<platform::ui::Color> color);
    const std::optional<platform::ui::Font>& badgeFont() const { return badgeFont_; }
    void setBadgeFont(std::optional<platform::ui::Font> font);
    float badgePadding() const { return badgePadding_; }
    void setBadgePadding(double padding);
    float badgeMinSize() const { return badgeMinSize_; }
    void setBadgeMinSize(double size);
    float badgeOriginX() const { return badgeOriginX_; }
    void setBadgeOriginX(double x);
    float badgeOriginY() const { return badgeOriginY_; }
    void setBadgeOriginY(double y);
    bool shouldHideBadgeAtZero() const { return shouldHideBadgeAtZero_; }
    void setShouldHideBadgeAtZero(bool hide) { shouldHideBadgeAtZero_ = hide; }
    bool shouldAnimateBadge() const { return shouldAnimateBadge_; }
    void setShouldAnimateBadge(bool animate) { shouldAnimateBadge_ = animate; }

    /// Sets every default (the origin from the label's width at that moment).
    void badgeInit();
    /// Copies the colours and the font onto the label.
    void refreshBadge();
    platform::ui::Size badgeExpectedSize() const;
    void updateBadgeFrame();
    void updateBadgeValueAnimated(bool animated);
    static std::shared_ptr<platform::ui::Label> duplicateLabel(const platform::ui::Label& label);
    /// Shrinks the badge away in 0.2 seconds, then takes it off the button.
    void removeBadge();

  private:
    std::weak_ptr<platform::ui::Button> button_;
    std::shared_ptr<platform::ui::Label> badge_;
    /// The label shrinking away, until its removal completes or a new value brings it back.
    std::shared_ptr<platform::ui::Label> leaving_;
    std::optional<std::string> badgeValue_;
    std::optional<platform::ui::Color> badgeBGColor_;
    std::optional<platform::ui::Color> badgeTextColor_;
    std::optional<platform::ui::Font> badgeFont_;
    float badgePadding_ = 0;
    float badgeMinSize_ = 0;
    float badgeOriginX_ = 0;
    float badgeOriginY_ = 0;
    bool shouldHideBadgeAtZero_ = false;
    bool shouldAnimateBadge_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vomo
