/*
 * Builds navigation bar items around a custom button that runs a given callback when tapped. Every
 * factory ends in itemWith, which wires the tap and wraps the button; the image factories differ
 * only in the button size they pass to imageItem.
 */
#include "app/Common/WNXBarButtonItem.h"

#include <utility>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vomo {

using platform::ui::BarButtonItem;
using platform::ui::Button;
using platform::ui::Control;
using platform::ui::Rect;

namespace {

std::shared_ptr<BarButtonItem> itemWith(const std::shared_ptr<Button>& button,
                                        WNXBarButtonItem::Action action) {
    // The action is moved into the handler, and the check makes an empty action do nothing on a
    // tap instead of throwing.
    button->addTarget(button.get(), "action", Control::TouchUpInside, [action = std::move(action)](Control&) {
        if (action)
            action();
    });
    return BarButtonItem::initWithCustomView(button);
}

std::shared_ptr<BarButtonItem> imageItem(const std::string& image, WNXBarButtonItem::Action action,
                                         double width, double height) {
    auto button = Button::create(Button::ButtonType::Custom, Rect(0, 0, width, height));
    button->setBackgroundImage(platform::ui::Image::imageNamed(image), Control::Normal);
    return itemWith(button, std::move(action));
}

}  // namespace

std::shared_ptr<BarButtonItem> WNXBarButtonItem::initWithNormalImage(const std::string& image,
                                                                     Action action) {
    // 20 × 20 for the normal image and 35 × 35 for the big one;
    // initWithNormalImageTargetActionWidth takes any size.
    return imageItem(image, std::move(action), 20, 20);
}

std::shared_ptr<BarButtonItem> WNXBarButtonItem::initWithNormalImageBig(const std::string& image,
                                                                        Action action) {
    return imageItem(image, std::move(action), 35, 35);
}

std::shared_ptr<BarButtonItem> WNXBarButtonItem::initWithNormalImageTargetActionWidth(
    const std::string& image, Action action, double width, double height) {
    return imageItem(image, std::move(action), width, height);
}

std::shared_ptr<BarButtonItem> WNXBarButtonItem::initWithTitle(const std::string& title,
                                                               const platform::ui::Color& titleColor,
                                                               Action action) {
    // Title items use a fixed 40 × 40 button whatever the title's length.
    auto button = Button::create(Button::ButtonType::Custom, Rect(0, 0, 40, 40));
    button->setTitle(title, Control::Normal);
    button->setTitleColor(titleColor, Control::Normal);
    return itemWith(button, std::move(action));
}

}  // namespace vomo
