/*
 * Builds a fixed 200-point sale header: a price band with prices and tag, a countdown box or a
 * limited-purchase band over the same spot, the name and two promotion lines. setActiveTimeDic
 * starts a repeating one-second main-loop timer. Each fire calls updateUI, which posts
 * setTimeLabel to the main loop. setTimeLabel lowers subTime and redraws through showTime, and at
 * zero it stops the timer and tells the delegate. The timer and the posted closures hold the cell
 * only weakly, so ticks for a freed cell do nothing.
 */
#include "app/Shop/GoodsDetailHeaderCell.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Common/LPLabel.h"
#include "app/Common/LPPLabel.h"
#include "app/Shop/GoodsDetailHeaderCellDelegate.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Rect;

namespace {

// Pads to at least two digits and keeps any more: 5 gives "05", 125 hours gives "125".
std::string twoDigits(long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02ld", value);
    return text;
}

std::shared_ptr<ui::Label> makeLabel(const Rect& frame, double fontSize, const Color& color) {
    auto label = ui::Label::create(frame);
    label->font = ui::Font::systemFontOfSize(fontSize);
    label->textColor = color;
    return label;
}

}  // namespace

GoodsDetailHeaderCell::GoodsDetailHeaderCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The screen width is read once here, and every frame below is derived from it.
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(Rect{0, 0, width, 200});
    selectionStyle = SelectionStyle::None;
    auto& content = contentView();

    // The price band: the sale picture across the top, the prices in white on its deep left block, the
    // countdown on the light ground to the right. The limited purchase's tag takes the block's top right
    // corner; the sale's badge stands over the price, at the badge picture's size.
    headImgV = ui::ImageView::create(Rect{0, 0, width, 60});
    headImgV->setImage(ui::Image::imageNamed("商品活动价格背景"));
    content.addSubview(headImgV);
    headLeftImgV = ui::ImageView::create(Rect{0, 0, width * 0.6, 60});
    headLeftImgV->setImage(ui::Image::imageNamed("商品活动价格左块"));
    content.addSubview(headLeftImgV);
    // A 30-point square in the top right corner of the left block: for a 375 width, x = 225 - 30 =
    // 195.
    headTagImgV = ui::ImageView::create(Rect{width * 0.6 - 30, 0, 30, 30});
    content.addSubview(headTagImgV);
    tagBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect{10, 6, 40, 18});
    content.addSubview(tagBtn);
    priceLbl = makeLabel(Rect{10, 26, 110, 30}, 24, Color::whiteColor());
    content.addSubview(priceLbl);
    originalPriceLbl = LPLabel::create(Rect{124, 34, 90, 18});
    originalPriceLbl->font = ui::Font::systemFontOfSize(13);
    content.addSubview(originalPriceLbl);
    // Built with an empty frame, so it takes no space until whoever fills the cell gives it a
    // frame.
    seckillPriceLbl = makeLabel(Rect{}, 13, Color::whiteColor());
    content.addSubview(seckillPriceLbl);

    timerView = ui::View::create(Rect{width * 0.6, 0, width * 0.4, 60});
    timerTitile = makeLabel(Rect{0, 6, width * 0.4, 18}, 12, Color::darkGrayColor());
    timerTitile->textAlignment = ui::TextAlignment::Center;
    timerView->addSubview(timerTitile);
    // Centres three 24-wide boxes with two 8-point gaps in the right block: for a 375 width the
    // block is 150, so timeX = (150 - 72 - 16) / 2 = 31 and the boxes start at 31, 63 and 95.
    const double timeX = (width * 0.4 - 3 * 24 - 2 * 8) / 2;
    hourLabel = makeLabel(Rect{timeX, 28, 24, 20}, 13, Color::redColor());
    minLabel = makeLabel(Rect{timeX + 32, 28, 24, 20}, 13, Color::redColor());
    secLabel = makeLabel(Rect{timeX + 64, 28, 24, 20}, 13, Color::redColor());
    for (const auto& label : {hourLabel, minLabel, secLabel}) {
        label->textAlignment = ui::TextAlignment::Center;
        timerView->addSubview(label);
    }
    content.addSubview(timerView);

    // Covers exactly the countdown's frame and starts hidden.
    headlimBuyView = ui::View::create(Rect{width * 0.6, 0, width * 0.4, 60});
    headlimBuyView->setHidden(true);
    limBuyTlab = makeLabel(Rect{0, 20, width * 0.4, 20}, 15, Color::redColor());
    limBuyTlab->textAlignment = ui::TextAlignment::Center;
    headlimBuyView->addSubview(limBuyTlab);
    content.addSubview(headlimBuyView);

    title = makeLabel(Rect{15, 68, width - 30, 40}, 16, Color::darkGrayColor());
    title->numberOfLines = 2;
    content.addSubview(title);
    tapTypeNameLbl = std::make_shared<LPPLabel>(Rect{15, 112, width - 30, 20});
    tapTypeNameLbl->font = ui::Font::systemFontOfSize(13);
    content.addSubview(tapTypeNameLbl);
    tapTypeNameBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect{15, 108, width - 30, 28});
    content.addSubview(tapTypeNameBtn);
    seckillCouponLbl = makeLabel(Rect{15, 140, width - 30, 20}, 13, Color::darkGrayColor());
    content.addSubview(seckillCouponLbl);
    seckillWordsLbl = makeLabel(Rect{15, 164, width - 30, 20}, 13, Color::darkGrayColor());
    content.addSubview(seckillWordsLbl);
    // Lies over the row of seckillWordsLbl and starts hidden.
    headerCellBottomView = ui::View::create(Rect{0, 164, width, 36});
    headerCellBottomView->setBackgroundColor(Color::whiteColor());
    headerCellBottomView->setHidden(true);
    content.addSubview(headerCellBottomView);
    // Created with no frame; it stays invisible until someone gives it one.
    insBtn = ui::Button::create(ui::Button::ButtonType::Custom);
    content.addSubview(insBtn);
    // Called by hand because the cell is built in code. It styles views created above, so it must
    // stay after them.
    awakeFromNib();
}

GoodsDetailHeaderCell::~GoodsDetailHeaderCell() {
    // Invalidates the timer so the main loop stops firing a timer whose cell is gone.
    stopTimer();
}

void GoodsDetailHeaderCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    const Color pink = Color::colorWithRGB255(252, 234, 234);
    headLeftImgV->setBackgroundColor(pink);
    headlimBuyView->setBackgroundColor(pink);
    for (const auto& label : {hourLabel, minLabel, secLabel}) {
        label->layer().cornerRadius = 4;
        label->layer().borderWidth = 1;
        label->layer().borderColor = Color::redColor();
        label->layer().masksToBounds = true;
    }
}

void GoodsDetailHeaderCell::stopTimer() {
    // The timer is null until the first setActiveTimeDic.
    if (timer && timer->isValid()) {
        timer->invalidate();
    }
}

void GoodsDetailHeaderCell::showTime() {
    // Splits seconds into the three boxes: 3725 gives 3725 / 3600 = 1, 125 / 60 = 2 and 125 % 60 =
    // 5, so "01", "02", "05".
    hourLabel->setText(twoDigits(subTime / 3600));
    minLabel->setText(twoDigits((subTime % 3600) / 60));
    secLabel->setText(twoDigits((subTime % 3600) % 60));
}

void GoodsDetailHeaderCell::setActiveTimeDic(const nlohmann::json& activeTimeDic) {
    // Milliseconds are cut to whole seconds by integer division: 5999 gives 5.
    subTime = static_cast<long>(
        foundation::integerValue(foundation::valueForKey(activeTimeDic, "timeRemain")) / 1000);
    // Shows the start value at once, since the first tick comes a second later.
    showTime();
    // A reused cell would otherwise run two timers, and each would lower subTime, so the count
    // would fall twice as fast.
    stopTimer();
    std::weak_ptr<GoodsDetailHeaderCell> weakSelf =
        std::static_pointer_cast<GoodsDetailHeaderCell>(sharedView());
    auto& loop = foundation::MainLoop::main();
    timer = loop.scheduleTimer(1.0, true, weakSelf, [weakSelf](foundation::Timer&) {
        if (auto self = weakSelf.lock()) {
            self->updateUI();
        }
    });
    loop.addTimer(timer, foundation::RunLoopMode::Common);
}

void GoodsDetailHeaderCell::updateUI() {
    std::weak_ptr<GoodsDetailHeaderCell> weakSelf =
        std::static_pointer_cast<GoodsDetailHeaderCell>(sharedView());
    // The update runs on a later turn of the main loop. The weak capture skips it if the cell is
    // freed in between.
    foundation::MainLoop::main().post([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->setTimeLabel();
        }
    });
}

void GoodsDetailHeaderCell::setTimeLabel() {
    // A zero or negative count ends the countdown. With subTime 1, a tick shows 00:00:00; the next
    // tick finds 0, stops the timer and tells the delegate.
    if (subTime < 1) {
        // A tick queued before the timer stopped finds it stopped and says nothing more.
        if (!timer || !timer->isValid()) {
            return;
        }
        // Stopping first makes any tick still queued return at the check above, so the delegate is
        // told once.
        stopTimer();
        if (auto target = delegate.lock()) {
            target->goodsDetailHeaderSeckillListTimeOut();
        }
        return;
    }
    subTime -= 1;
    showTime();
}

}  // namespace vomo
