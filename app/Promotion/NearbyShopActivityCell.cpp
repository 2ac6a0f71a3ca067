/*
 * The goods row of the nearby limited-purchase list. It works out the slot geometry from the
 * screen width and passes it to the shared row base, then adds a bar under the last slot and grows
 * the cell to end at the bar's bottom. `setDataArray` shows or hides the bar by `pushFromWhere`
 * before the base fills the slots. Goods, add-to-cart and bar taps all go to the weakly held
 * delegate and are dropped once it is gone.
 */
#include "app/Promotion/NearbyShopActivityCell.h"

#include <utility>

#include "app/Promotion/NearbyShopActivityDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

constexpr double kMoreBarHeight = 47;

}  // namespace

// For example, a 375-point screen gives slots 118.67 wide and 193 tall. A 320-point screen gives
// slots 100.33 wide and 175.5 tall.
LimitGoodsRowCell::Geometry NearbyShopActivityCell::geometryForWidth(double width) {
    // The narrowest screens get taller slots, so the prices under the picture still fit.
    const double height = width == 320 ? width / 2 + 15.5 : width / 2 + 5.5;
    // The background and the goods button get the same height, and the slots start 8 points from
    // the left.
    return Geometry{(width - 19) / 3, 8, height, height};
}

NearbyShopActivityCell::NearbyShopActivityCell(std::string reuseIdentifier)
    : LimitGoodsRowCell(std::move(reuseIdentifier),
                        geometryForWidth(platform::foundation::Screen::main().width)) {
    const double width = platform::foundation::Screen::main().width;
    // Slot `kSlots − 1` is the last one; the bar sits 1.5 points below the bottom of its goods
    // button.
    const Rect third = geometry().goodsFrame(kSlots - 1);
    bottomBar_ = ui::Button::create(ui::Button::ButtonType::Custom,
                                    Rect{8, third.maxY() + 1.5, width - 16, kMoreBarHeight});
    bottomBar_->tag = kBottomTag;
    bottomBar_->setBackgroundColor(Color::whiteColor());
    // The bar stays hidden until `setDataArray` runs with `pushFromWhere` 0.
    bottomBar_->setHidden(true);
    // The action captures `this`, so the destructor removes it from the bar.
    bottomBar_->addTarget(this, "bottomClick:event:", Control::TouchUpInside,
                          [this](Control& sender, const ui::TouchEvent& event) {
                              if (auto target = delegate.lock()) {
                                  target->nearbyShopActivityBottomClick(static_cast<ui::Button&>(sender),
                                                                        event);
                              }
                          });
    const double barWidth = width - 16;
    // On a 375-point screen the bar is 359 wide, so the title starts at x 140.5 and is 179.5 wide.
    auto title = ui::Label::create(Rect{barWidth / 2 - 39, 11, barWidth / 2, 20});
    title->setText("更多限购商品");
    title->font = ui::Font::boldSystemFontOfSize(15);
    title->textColor = Color::colorWithRed(1, 0.28, 0.1067);
    title->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    bottomBar_->addSubview(title);
    contentView().addSubview(bottomBar_);
    // The cell's height is set to the bar's bottom edge, and the content view is resized to match,
    // so the bar lies inside both.
    Rect frame = this->frame();
    frame.size.height = bottomBar_->frame().maxY();
    setFrame(frame);
    contentView().setFrame(bounds());
}

NearbyShopActivityCell::~NearbyShopActivityCell() {
    bottomBar_->removeTarget(this);
}

void NearbyShopActivityCell::setDataArray(std::vector<GoodsModel> goods) {
    // The bar is switched before the base fills the slots.
    if (pushFromWhere == 0) {
        bottomBar_->setHidden(false);
    } else if (pushFromWhere == 1) {
        bottomBar_->setHidden(true);
    }
    LimitGoodsRowCell::setDataArray(std::move(goods));
}

void NearbyShopActivityCell::goodsTapped(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->nearbyShopActivityBtnClick(sender, event);
    }
}

void NearbyShopActivityCell::addToCartTapped(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->nearbyShopActivityAddToCartBtnClick(sender, event);
    }
}

}  // namespace vomo
