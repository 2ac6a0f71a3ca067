/*
 * Builds the 100-point goods row of the cart and keeps its right-hand parts clear of the delete
 * button that its base class, CartEditableRowCell, can slide in. The constructor lays out every
 * view from the main screen's width and adds them with the base's delete button last, so it lies
 * on top. It then runs deleteBtnDidSlide once; that method refits the stepper, texts and price to
 * wherever the delete button is when it is called. Taps on the check and delete buttons reach the
 * weakly held delegate.
 */
#include "app/Cart/CartListItemCell.h"

#include <algorithm>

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

namespace {
// Right-side spacing in points: the stepper's distance from the row's edge, the widest the price
// may get, and the gaps kept before the stepper and before the delete button.
constexpr double kCartRowStepperMargin = 10;
constexpr double kCartRowPriceWidth = 100;
constexpr double kCartRowGapBeforeStepper = 4;
constexpr double kCartRowGapBeforeDeleteBtn = 8;
}  // namespace

CartListItemCell::CartListItemCell() : CartEditableRowCell(kReuseIdentifier, 100, SlidOut::Hidden) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // Text starts right of the 80-point picture at x 40 plus an 8-point gap, and ends 10 points
    // from the edge; on a 375-point screen it is 237 wide.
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
    // The promotion layout takes the name label's place: it is shown, and goodsTitle hidden, when
    // the goods has a promotion tag, with the badge button laid over the start of its own name
    // label.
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
    // Ends where the stepper begins.
    overrunLab = platform::ui::Label::create(Rect{textX, 46, textWidth, 14});
    overrunLab->font = Font::systemFontOfSize(11);
    overrunLab->textColor = Color::redColor();
    overrunLab->setHidden(true);

    // A marker over the picture only; with interaction off it takes no taps.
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

    price = platform::ui::Label::create(Rect{textX, 70, kCartRowPriceWidth, 20});
    price->font = Font::systemFontOfSize(14);
    price->textColor = Color::redColor();
    // Beside the stepper moved aside in edit mode (or on a narrow screen) a long price shrinks, not cut.
    price->adjustsFontSizeToFitWidth = true;
    price->minimumScaleFactor = 0.7;
    stepperCntrView = platform::ui::View::create(Rect{width - kCartRowStepperMargin - 130, 60, 130, 35});
    stepper = VomoCustomStepper::create(Rect{0, 0, 130, 35});
    stepper->setBackgroundColor(Color::clearColor());
    stepper->setType(1);
    stepperCntrView->addSubview(stepper);

    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             checkImg, checkBtn, goodsImg, goodsTitle, seckillView, seckillImg, overrunLab,
             invalidOrOverrunBtn, robbedBtn, stateImgV, price, stepperCntrView, deleteBtn}) {
        contentView().addSubview(view);
    }
    // The first fit happens here, with the delete button as the base built it.
    deleteBtnDidSlide();
}

void CartListItemCell::deleteBtnDidSlide() {
    const double width = bounds().size.width;
    const double shownStepper = stepper->frame().maxX();
    auto holder = stepperCntrView->frame();
    // With the delete button out of sight the stepper sits 10 points from the edge: 375 − 10 − 130
    // = 235 on a 375-point row.
    holder.origin.x = width - kCartRowStepperMargin - holder.size.width;
    // A visible delete button whose left edge is inside the row pulls the stepper left so it ends
    // 8 points before that edge; with the edge at 295 the stepper starts at 295 − 8 − 130 = 157.
    if (!deleteBtn->isHidden() && deleteBtn->frame().minX() < width) {
        holder.origin.x =
            std::min(holder.origin.x, deleteBtn->frame().minX() - kCartRowGapBeforeDeleteBtn - shownStepper);
    }
    stepperCntrView->setFrame(holder);
    // The name and the tip end before the slid-in delete button; the badge's name wraps within that.
    double textRight = width - kCartRowStepperMargin;
    if (!deleteBtn->isHidden() && deleteBtn->frame().minX() < width) {
        textRight = std::min(textRight, deleteBtn->frame().minX() - kCartRowGapBeforeDeleteBtn);
    }
    for (platform::ui::View* text : {static_cast<platform::ui::View*>(goodsTitle.get()), seckillView.get(),
                                     static_cast<platform::ui::View*>(overrunLab.get())}) {
        auto frame = text->frame();
        // Never negative; at x 128 with text ending at 287 the width is 159.
        frame.size.width = std::max(textRight - frame.minX(), 0.0);
        text->setFrame(frame);
    }
    auto badgeName = goodsStateTitle->frame();
    badgeName.size.width = seckillView->bounds().width();
    goodsStateTitle->setFrame(badgeName);
    auto priceFrame = price->frame();
    priceFrame.size.width =
        std::clamp(holder.minX() - kCartRowGapBeforeStepper - priceFrame.minX(), 0.0, kCartRowPriceWidth);
    price->setFrame(priceFrame);
}

// The tap handlers capture the cell, so they are taken off the buttons before it goes.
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
