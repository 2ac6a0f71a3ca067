/*
 * Builds the shop row once, in the constructor, sized to the main screen's width: a white rounded
 * card inset 8 on each side, the shop picture, the bold name label and a bordered button. The
 * button's touch-up goes to the delegate. The name comes later through setShopName, which keeps
 * the text and shows it.
 */
#include "app/Shop/QKO2OShopCollectVCCellMore.h"

#include <utility>

#include "app/Shop/QKO2OShopCollectVCCellMoreDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

QKO2OShopCollectVCCellMore::QKO2OShopCollectVCCellMore(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // Every frame below is computed from this width, read once here.
    setFrame(ui::Rect{0, 0, width, 40});
    setBackgroundColor(ui::Color::clearColor());
    contentView().setBackgroundColor(ui::Color::clearColor());

    auto card = ui::View::create(ui::Rect{8, 0, width - 16, 40});
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().cornerRadius = 4;
    contentView().addSubview(card);

    imgView = ui::ImageView::create(ui::Rect{20, 12, 25, 22});
    imgView->setImage(ui::Image::imageNamed("店铺"));
    contentView().addSubview(imgView);

    // The label starts 10 past the 25-wide picture at 20, so x = 55, and width − 145 makes it end
    // exactly where the button begins: on a 375-wide screen it is 230 wide, ending at 285, and the
    // button starts at 375 − 90 = 285.
    titleLbl = ui::Label::create(ui::Rect{20 + 25 + 10, 13, width - 145, 20});
    titleLbl->font = ui::Font::boldSystemFontOfSize(16);
    titleLbl->textColor = ui::Color::colorWithRGB255(39, 41, 42);
    contentView().addSubview(titleLbl);

    moreBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Rect{width - 90, 9.5, 68, 25});
    moreBtn->setTitle("进店逛逛", ui::Control::Normal);
    moreBtn->setTitleColor(ui::Color::darkGrayColor(), ui::Control::Normal);
    moreBtn->titleLabel().font = ui::Font::systemFontOfSize(13);
    moreBtn->layer().cornerRadius = 4;
    moreBtn->layer().borderWidth = 1;
    moreBtn->layer().borderColor = ui::Color::lightGrayColor();
    // The tap is dropped when the delegate is gone or the sender is not a Button, so the delegate
    // only ever receives a Button.
    moreBtn->addTarget(this, "moreBtnClick:event:", ui::Control::TouchUpInside,
                       [this](ui::Control& sender, const ui::TouchEvent& event) {
                           auto target = delegate.lock();
                           auto* button = dynamic_cast<ui::Button*>(&sender);
                           if (target && button != nullptr) {
                               target->shopCollectVCCellMoreBtnClick(*button, event);
                           }
                       });
    contentView().addSubview(moreBtn);
}

void QKO2OShopCollectVCCellMore::setShopName(std::string name) {
    shopName = std::move(name);
    titleLbl->setText(shopName);
}

}  // namespace vomo
