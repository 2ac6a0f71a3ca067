#include "app/Cart/CartListItemCell.h"

#include "app/Cart/CartListItemCellDelegate.h"
#include "app/Common/VomoCustomStepper.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Font;
using platform::ui::Rect;

CartListItemCell::CartListItemCell() : CartEditableRowCell(kReuseIdentifier, 100, SlidOut::Hidden) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    const double textX = 128;
    const double textWidth = width - textX - 10;

    checkImg = platform::ui::ImageView::create(Rect{12, 40, 20, 20});
    checkImg->setImage(platform::ui::Image::imageNamed("选择2"));
    checkBtn = Button::create(Button::ButtonType::Custom, Rect{0, 0, 44, 100});
    checkBtn->accessibilityLabel = "选择商品";
    goodsImg = platform::ui::ImageView::create(Rect{40, 10, 80, 80});
    goodsImg->setClipsToBounds(true);
    goodsImg->layer().borderWidth = 0.5;
    goodsImg->layer().borderColor = Color::lightGrayColor();

    goodsTitle = platform::ui::Label::create(Rect{textX, 8, textWidth, 36});
    goodsTitle->font = Font::systemFontOfSize(14);
    goodsTitle->numberOfLines = 2;
    seckillView = platform::ui::View::create(Rect{textX, 8, textWidth, 36});
    seckillView->setHidden(true);
    goodsStateTitle = platform::ui::Label::create(Rect{0, 0, textWidth, 36});
    goodsStateTitle->font = Font::systemFontOfSize(14);
    goodsStateTitle->numberOfLines = 2;
    // The badge stands in the indent the cart gives the name (ten spaces of 14 points, about 39 points
    // wide), so it must not be wider.
    stateBtn = Button::create(Button::ButtonType::Custom, Rect{0, 1, 34, 17});
    stateBtn->setBackgroundColor(Color::redColor());
    stateBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    stateBtn->titleLabel().font = Font::systemFontOfSize(11);
    stateBtn->layer().cornerRadius = 4;
    stateBtn->layer().borderWidth = 1;
    stateBtn->layer().borderColor = Color::redColor();
    seckillView->addSubview(goodsStateTitle);
    seckillView->addSubview(stateBtn);
    seckillImg = platform::ui::ImageView::create(Rect{textX - 8, 4, 16, 16});
    seckillImg->setImage(platform::ui::Image::imageNamed("秒杀标签"));
    seckillImg->setHidden(true);
    overrunLab = platform::ui::Label::create(Rect{textX, 46, textWidth, 16});
    overrunLab->font = Font::systemFontOfSize(11);
    overrunLab->textColor = Color::redColor();
    overrunLab->setHidden(true);

    invalidOrOverrunBtn = Button::create(Button::ButtonType::Custom, Rect{40, 10, 50, 50});
    invalidOrOverrunBtn->userInteractionEnabled = false;
    invalidOrOverrunBtn->setHidden(true);
    robbedBtn = Button::create(Button::ButtonType::Custom, Rect{50, 35, 60, 30});
    robbedBtn->setTitle("已抢光", Control::Normal);
    robbedBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    robbedBtn->setBackgroundColor(Color::colorWithWhite(0, 0.5));
    robbedBtn->titleLabel().font = Font::systemFontOfSize(13);
    robbedBtn->userInteractionEnabled = false;
    robbedBtn->setHidden(true);
    stateImgV = platform::ui::ImageView::create(Rect{width - 60, 8, 50, 20});

    price = platform::ui::Label::create(Rect{textX, 70, 100, 20});
    price->font = Font::systemFontOfSize(14);
    price->textColor = Color::redColor();
    stepperCntrView = platform::ui::View::create(Rect{width - 140, 60, 130, 35});
    stepper = VomoCustomStepper::create(Rect{0, 0, 130, 35});
    stepper->setBackgroundColor(Color::clearColor());
    stepper->setType(1);
    stepperCntrView->addSubview(stepper);

    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             checkImg, checkBtn, goodsImg, goodsTitle, seckillView, seckillImg, overrunLab,
             invalidOrOverrunBtn, robbedBtn, stateImgV, price, stepperCntrView, deleteBtn}) {
        contentView().addSubview(view);
    }
}

CartListItemCell::~CartListItemCell() {
    deleteBtn->removeTarget(this);
    checkBtn->removeTarget(this);
}

void CartListItemCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    deleteBtn->addTarget(this, "deleteBtnClick:", Control::TouchUpInside, [this](Control& sender) {
        if (auto target = delegate.lock()) {
            target->cartListItemCellDeleteBtnClick(static_cast<Button&>(sender));
        }
    });
    checkBtn->addTarget(this, "checkBtnClick:", Control::TouchUpInside, [this](Control& sender) {
        if (auto target = delegate.lock()) {
            target->cartListItemCellCheckBtnClick(static_cast<Button&>(sender));
        }
    });
}

}  // namespace vomo
