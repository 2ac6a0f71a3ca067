#pragma once

#include <optional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {
class AlertView;
class TabBarController;
class View;
}  // namespace platform::ui

namespace platform::render {

/// Where the platform shows what is not among the app's views: the tab bar, the keyboard and the
/// front alert. The renderer draws them there and the window turns clicks there into the shopper's taps,
/// so both read the places from here. Screen coordinates, in points.
class ScreenChrome {
  public:
    static constexpr double kTabBarHeight = 49;
    static constexpr double kAlertWidth = 270;
    static constexpr double kAlertButtonHeight = 44;

    /// The tab bar controller whose bar shows: the key window's root while on screen, and only while the
    /// selected tab shows its first screen (a screen pushed onto a tab has the whole screen, bottom bars
    /// and all).
    static ui::TabBarController* shownTabBar();
    static std::optional<ui::Rect> tabBarFrame();
    /// The tab under `point`, when the tab bar shows and the point is on it.
    static std::optional<long> tabAt(ui::Point point);

    /// The keyboard's frame while it is up.
    static std::optional<ui::Rect> keyboardFrame();
    /// What shows above the keyboard: the editing field's accessory bar, or null.
    static ui::View* inputAccessoryView();
    /// What shows instead of the keyboard: the editing field's own input view, or null.
    static ui::View* inputView();

    struct AlertLayout {
        ui::Rect box;
        ui::Rect title;
        ui::Rect message;
        /// One per button, by the alert's button index.
        std::vector<ui::Rect> buttons;
    };
    /// Where `alert`'s parts go: a box in the middle of the screen, the title and message wrapped by the
    /// text metric, the buttons side by side when there are two, else one under another.
    static AlertLayout alertLayout(const ui::AlertView& alert);
    /// The button of the front alert under `point`; -1 when an alert is up but no button is there;
    /// nothing when no alert is up.
    static std::optional<long> alertButtonAt(ui::Point point);

    static ui::Rect screenBounds();
};

}  // namespace platform::render
