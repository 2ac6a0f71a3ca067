/*
 * Lays out a fixed 78-high shop row once in the constructor and fills its texts from a shop model
 * in showShop. The badge button and the separator start hidden and are left for the owning page to
 * show. The distance label and the badge button share the top-right corner, so a page shows one or
 * the other.
 */
#include "app/Home/IndexChannelListCell.h"

#include "app/Common/FloorPicture.h"
#include "app/Models/IndexChannelChildModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Rect;

namespace {

// Every row label cuts long text at the tail instead of overflowing its frame.
std::shared_ptr<ui::Label> channelRowLabel(Rect frame, double fontSize, Color colour) {
    auto label = ui::Label::create(frame);
    label->font = ui::Font::systemFontOfSize(fontSize);
    label->textColor = colour;
    label->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    return label;
}

}  // namespace

IndexChannelListCell::IndexChannelListCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(Rect{0, 0, width, 78});

    shopImgV = ui::ImageView::create(Rect{10, 10, 58, 58});
    contentView().addSubview(shopImgV);

    // The texts start at x 78 and are the width minus 170 wide, which leaves the right 90 points
    // for the distance or badge column.
    shopNameLab = channelRowLabel(Rect{78, 10, width - 170, 20}, 15, Color::blackColor());
    contentView().addSubview(shopNameLab);
    goodNoLab = channelRowLabel(Rect{78, 34, width - 170, 16}, 12, Color::darkGrayColor());
    contentView().addSubview(goodNoLab);
    salesVolumeOfMonthLab = channelRowLabel(Rect{78, 52, width - 170, 16}, 12, Color::darkGrayColor());
    contentView().addSubview(salesVolumeOfMonthLab);

    nearByLab = channelRowLabel(Rect{width - 90, 10, 80, 20}, 12, Color::darkGrayColor());
    nearByLab->textAlignment = ui::TextAlignment::Right;
    contentView().addSubview(nearByLab);

    lifeChannelTitleBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect{width - 90, 10, 80, 22});
    lifeChannelTitleBtn->setTitleColor(Color::colorWithRGB255(232, 80, 91), ui::Control::Normal);
    lifeChannelTitleBtn->titleLabel().font = ui::Font::systemFontOfSize(11);
    lifeChannelTitleBtn->setHidden(true);
    contentView().addSubview(lifeChannelTitleBtn);

    separatorLine = ui::View::create(Rect{10, 77, width, 0.5});
    separatorLine->setBackgroundColor(Color::colorWithWhite(0.85));
    separatorLine->setHidden(true);
    // The separator goes on the cell itself rather than on the content view, at y 77, so it lies
    // on the last point of the 78-high row.
    addSubview(separatorLine);
}

void IndexChannelListCell::showShop(const IndexChannelChildModel& shop) {
    FloorPicture::load(shopImgV, shop.imgUrl, "缓冲图片3");
    shopNameLab->setText(shop.shopName.value_or(""));
    goodNoLab->setText(shop.productQuantity ? *shop.productQuantity + "个商品" : std::string());
    nearByLab->setText(shop.distance ? *shop.distance + "m" : std::string());
    // The sales text is always shown; a sales count of 12 puts the number 12 between the two fixed
    // texts. The other texts fall back to empty.
    salesVolumeOfMonthLab->setText("月售" + std::to_string(shop.salesVolumeOfMonth) + "单");
}

}  // namespace vomo
