/*
 * Builds the two navigation pieces both address pickers share: a hidden bottom toolbar holding the
 * address-list and new-address buttons, and a hidden login button. Every button forwards its tap
 * to the caller's `onTap` closure and is also registered under `target`, so `removeToolbarTargets`
 * can later detach everything added for that owner. The caller adds the login button to its
 * navigation bar and decides when either piece is shown.
 */
#include "app/Location/AddressPickerParts.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;
using platform::ui::View;

std::shared_ptr<View> AddressPickerParts::createToolbar(View& root, const void* target,
                                                        std::function<void(Button&)> onTap) {
    const Rect bounds = root.bounds();
    auto bar =
        View::create(Rect{{0, bounds.size.height - kToolbarHeight}, {bounds.size.width, kToolbarHeight}});
    bar->setBackgroundColor(Color::whiteColor());
    bar->setHidden(true);
    bar->autoresizingMask = View::FlexibleWidth | View::FlexibleTopMargin;
    root.addSubview(bar);

    // Two buttons take 35% of the width each, and the remaining 30% is split into three equal
    // gaps. With a width of 320, each button is 112 wide and each gap is 32, so the buttons start
    // at x 32 and 176 and end 32 short of the right edge.
    const double width = bounds.size.width * 0.35;
    const double gap = (bounds.size.width - 2 * width) / 3;
    const char* titles[] = {"收货地址管理", "新建地址"};
    const long tags[] = {kAddressManagerTag, kNewAddressTag};
    for (int i = 0; i < 2; ++i) {
        auto button =
            Button::create(Button::ButtonType::Custom, Rect{{gap * (i + 1) + width * i, 5}, {width, 35}});
        button->setTitle(titles[i], Control::Normal);
        button->setTitleColor(Color::redColor(), Control::Normal);
        button->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
        button->layer().cornerRadius = 4;
        button->layer().borderWidth = 1;
        button->layer().borderColor = Color::colorWithRed(1, 0.4, 0.5, 1);
        button->setClipsToBounds(true);
        button->tag = tags[i];
        // `onTap` is copied into each button's handler rather than moved, because both buttons use
        // the same closure.
        button->addTarget(target, "addressManagerBtnClick:", Control::TouchUpInside,
                          [onTap](Control& sender) { onTap(static_cast<Button&>(sender)); });
        bar->addSubview(button);
    }
    auto line = View::create(Rect{{0, 0}, {bounds.size.width, 0.5}});
    line->setBackgroundColor(Color::colorWithWhite(0.85));
    line->autoresizingMask = View::FlexibleWidth;
    bar->addSubview(line);
    return bar;
}

void AddressPickerParts::removeToolbarTargets(View& toolbar, const void* target) {
    // Only the bar's direct subviews are visited. The separator line is not a Control, so the cast
    // skips it.
    for (const auto& subview : toolbar.subviews()) {
        if (auto* control = dynamic_cast<Control*>(subview.get())) {
            control->removeTarget(target);
        }
    }
}

std::shared_ptr<Button> AddressPickerParts::createLoginButton(const void* target,
                                                              std::function<void()> onTap) {
    auto button = Button::create(Button::ButtonType::System, Rect{{0, 0}, {80, 26}});
    button->setHidden(true);
    button->tintColor = Color::blackColor();
    button->layer().cornerRadius = 4;
    button->layer().borderWidth = 0.5;
    button->layer().borderColor = Color::colorWithWhite(0.5, 1);
    button->setTitle(std::string("立即登录"), Control::Normal);
    // There is only one button here, so the closure can be moved into its handler.
    button->addTarget(target, "modalToLogin:", Control::TouchUpInside,
                      [onTap = std::move(onTap)](Control&) { onTap(); });
    return button;
}

}  // namespace vomo
