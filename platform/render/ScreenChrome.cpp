/*
 * Computes where the platform's own chrome sits on the screen (tab bar, keyboard, input views and
 * the front alert) so that drawing and hit-testing read the same places. Every method is static
 * and reads global UI state afresh on each call: the main screen, the driver's window, the shared
 * keyboard, the first responder and the front alert. Nothing is cached. tabAt hit-tests against
 * tabBarFrame and alertButtonAt against alertLayout, so a change to either layout moves both what
 * is drawn and where taps land.
 */
#include "platform/render/ScreenChrome.h"

#include <algorithm>

#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace platform::render {

namespace {

constexpr double kAlertPadding = 16;
constexpr double kTitleSize = 17;
constexpr double kMessageSize = 13;

}  // namespace

ui::Rect ScreenChrome::screenBounds() {
    return ui::Screen::mainScreen().bounds();
}

ui::TabBarController* ScreenChrome::shownTabBar() {
    auto window = ui::ScreenDriver::window();
    if (!window || window->isHidden())
        return nullptr;
    // Only a window whose root controller is a TabBarController shows a bar.
    auto* tabs = dynamic_cast<ui::TabBarController*>(window->rootViewController().get());
    if (tabs == nullptr || !tabs->isShown() || !tabs->isViewLoaded() || !tabs->view()->isVisible())
        return nullptr;
    auto selected = tabs->selectedViewController();
    if (auto* stack = dynamic_cast<ui::NavigationController*>(selected.get())) {
        // A screen pushed onto the selected tab's stack covers the whole screen, so the bar is
        // hidden then.
        if (stack->viewControllers().size() > 1)
            return nullptr;
    }
    return tabs;
}

std::optional<ui::Rect> ScreenChrome::tabBarFrame() {
    if (shownTabBar() == nullptr)
        return std::nullopt;
    const ui::Rect screen = screenBounds();
    // The bar runs along the bottom edge: on a 375×667 screen it spans y 618 to 667.
    return ui::Rect(0, screen.height() - kTabBarHeight, screen.width(), kTabBarHeight);
}

std::optional<long> ScreenChrome::tabAt(ui::Point point) {
    auto* tabs = shownTabBar();
    auto frame = tabBarFrame();
    // The empty check also keeps the division below from dividing by zero.
    if (tabs == nullptr || !frame || !frame->contains(point) || tabs->viewControllers().empty())
        return std::nullopt;
    // The tabs share the width equally. With 375 points and 5 tabs each is 75 wide, so x 160 gives
    // index 2.
    const double width = frame->width() / static_cast<double>(tabs->viewControllers().size());
    const long index = static_cast<long>((point.x - frame->x()) / width);
    // The clamp keeps the index within 0 to count-1 even when the division reaches the count.
    return std::clamp(index, 0L, static_cast<long>(tabs->viewControllers().size()) - 1);
}

std::optional<ui::Rect> ScreenChrome::keyboardFrame() {
    auto& keyboard = ui::Keyboard::shared();
    if (!keyboard.isVisible())
        return std::nullopt;
    return keyboard.frameEnd();
}

ui::View* ScreenChrome::inputAccessoryView() {
    auto* responder = ui::Responder::currentFirstResponder();
    // Both text fields and text views carry an accessory bar; any other first responder has none.
    if (auto* field = dynamic_cast<ui::TextField*>(responder))
        return field->inputAccessoryView.get();
    if (auto* text = dynamic_cast<ui::TextView*>(responder))
        return text->inputAccessoryView.get();
    return nullptr;
}

ui::View* ScreenChrome::inputView() {
    // Only a text field's own input view is consulted; every other responder gets the keyboard.
    if (auto* field = dynamic_cast<ui::TextField*>(ui::Responder::currentFirstResponder()))
        return field->inputView.get();
    return nullptr;
}

ScreenChrome::AlertLayout ScreenChrome::alertLayout(const ui::AlertView& alert) {
    AlertLayout layout;
    const ui::Rect screen = screenBounds();
    // Text is wrapped to the box's width minus padding on both sides: 270 - 32 = 238 points.
    const double textWidth = kAlertWidth - 2 * kAlertPadding;
    // Positions are built in box coordinates from a 20-point top margin and shifted onto the
    // screen at the end.
    double y = 20;
    if (alert.title() && !alert.title()->empty()) {
        const ui::Size size =
            ui::TextMetric::sizeOfText(*alert.title(), ui::Font::boldSystemFontOfSize(kTitleSize), textWidth);
        layout.title = ui::Rect(kAlertPadding, y, textWidth, size.height);
        y += size.height + 4;
    }
    if (alert.message() && !alert.message()->empty()) {
        const ui::Size size =
            ui::TextMetric::sizeOfText(*alert.message(), ui::Font::systemFontOfSize(kMessageSize), textWidth);
        layout.message = ui::Rect(kAlertPadding, y, textWidth, size.height);
        y += size.height;
    }
    // There are 20 points between the text and the buttons.
    y += 20;
    const long count = alert.numberOfButtons();
    // Two buttons share one row, 135 points each.
    if (count == 2) {
        layout.buttons.push_back(ui::Rect(0, y, kAlertWidth / 2, kAlertButtonHeight));
        layout.buttons.push_back(ui::Rect(kAlertWidth / 2, y, kAlertWidth / 2, kAlertButtonHeight));
        y += kAlertButtonHeight;
    } else {
        // One under another, the cancel button (index 0) last, as the phone lists them.
        layout.buttons.assign(static_cast<std::size_t>(std::max(0L, count)), ui::Rect());
        for (long i = 0; i < count; ++i) {
            // With cancel at index 0 and three buttons: i=0 places button 1 first, i=1 places
            // button 2, and i=2 places button 0 last.
            const long index = alert.cancelButtonIndex() == 0 && count > 1 ? (i + 1) % count : i;
            layout.buttons[static_cast<std::size_t>(index)] = ui::Rect(0, y, kAlertWidth, kAlertButtonHeight);
            y += kAlertButtonHeight;
        }
    }
    // The box keeps at least 20 points clear above and below on a short screen.
    const double height = std::min(y, screen.height() - 40);
    // Centred on the screen: a 200-point box on 375×667 has its origin at (52.5, 233.5).
    const ui::Point origin{(screen.width() - kAlertWidth) / 2, (screen.height() - height) / 2};
    auto move = [&](ui::Rect& r) {
        // Empty rects are left at the origin so that an absent title or message stays empty.
        if (!r.isEmpty())
            r.origin = ui::Point{r.x() + origin.x, r.y() + origin.y};
    };
    layout.box = ui::Rect(0, 0, kAlertWidth, height);
    move(layout.box);
    move(layout.title);
    move(layout.message);
    for (auto& b : layout.buttons)
        move(b);
    return layout;
}

std::optional<long> ScreenChrome::alertButtonAt(ui::Point point) {
    auto front = ui::AlertView::frontAlert();
    if (!front)
        return std::nullopt;
    const AlertLayout layout = alertLayout(*front);
    // The index of the first rect containing the point is the alert's button index, as laid out by
    // alertLayout.
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].contains(point))
            return static_cast<long>(i);
    }
    return -1;
}

}  // namespace platform::render
