/*
 * Builds the goods screens' bottom cart bar from plain views and returns it already added to
 * `root`. The layers go blur first, then a hairline, then the optional price label and add button,
 * the cart button and the optional badge, so later views draw over earlier ones. The buttons carry
 * fixed tags and share one handler, so the screen finds them and tells them apart by tag alone.
 */
#include "app/Common/GoodsCartToolbar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

std::shared_ptr<ui::View> GoodsCartToolbar::create(ui::View& root, const Parts& parts, const void* target,
                                                   std::function<void(ui::Button&)> action) {
    const Rect bounds = root.bounds();
    const double width = bounds.size.width;
    // Set against the bottom edge; the autoresizing mask keeps it there and full width when `root`
    // resizes.
    auto bar = ui::View::create(Rect{0, bounds.size.height - kHeight, width, kHeight});
    bar->setBackgroundColor(Color::whiteColor());
    bar->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    // Buttons above the bar's top edge must still take taps.
    bar->setClipsToBounds(false);
    auto blur =
        ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::Light, Rect{0, 0, width, kHeight});
    blur->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    bar->addSubview(blur);

    auto line = ui::View::create(Rect{0, 0, width, 0.5});
    line->setBackgroundColor(Color::colorWithWhite(0.85));
    bar->addSubview(line);

    // Every control that gets this hook is a Button, so the cast in the adapter always matches.
    auto hook = [action](Control& sender) { action(static_cast<ui::Button&>(sender)); };
    if (parts.priceLabel) {
        auto price = ui::Label::create(Rect{70, 0, width / 2 - 10, kHeight});
        price->tag = kPriceTag;
        price->setHidden(true);
        price->textColor = Color::redColor();
        price->font = ui::Font::systemFontOfSize(19);
        bar->addSubview(price);
    }
    if (parts.addButton) {
        auto add = ui::Button::create(ui::Button::ButtonType::Custom,
                                      Rect{width / 2 + 50, 0, width / 2 - 45, kHeight});
        add->tag = kAddToCartTag;
        add->setTitle("加入购物车", Control::Normal);
        add->setTitleColor(Color::whiteColor(), Control::Normal);
        add->titleLabel().font = ui::Font::systemFontOfSize(14);
        add->addTarget(target, "cartToolbarBtnClick:", Control::TouchUpInside, hook);
        bar->addSubview(add);
    }
    // At y -10 the 50-point button rises 10 points above the bar, and corner radius 25 makes it a
    // circle.
    auto cart = ui::Button::create(ui::Button::ButtonType::Custom, Rect{10, -10, 50, 50});
    cart->tag = kCartTag;
    cart->setBackgroundColor(Color::colorWithRed(1, 1, 0));
    cart->layer().cornerRadius = 25;
    cart->setImage(ui::Image::imageNamed("购物车-1"), Control::Normal);
    cart->accessibilityLabel = "购物车";
    cart->addTarget(target, "cartToolbarBtnClick:", Control::TouchUpInside, hook);
    bar->addSubview(cart);
    if (parts.badge) {
        // Placed over the cart button's top-right corner and added after it, so it draws on top;
        // radius 10 with masking makes a 20-point circle.
        auto badge = ui::Label::create(Rect{50, -10, 20, 20});
        badge->tag = kBadgeTag;
        badge->setHidden(true);
        badge->setBackgroundColor(Color::redColor());
        badge->textColor = Color::whiteColor();
        badge->textAlignment = ui::TextAlignment::Center;
        badge->font = ui::Font::systemFontOfSize(12);
        badge->layer().cornerRadius = 10;
        badge->layer().masksToBounds = true;
        bar->addSubview(badge);
    }
    root.addSubview(bar);
    return bar;
}

}  // namespace vomo
