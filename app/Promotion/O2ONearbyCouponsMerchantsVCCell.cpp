/*
 * Lays out one shop row in code, at a width taken from the main screen, and fills it from a shop
 * model in showShop.
 */
#include "app/Promotion/O2ONearbyCouponsMerchantsVCCell.h"

#include "app/Common/GoodsPicture.h"
#include "app/Models/IndexChannelChildModel.h"
#include "app/Network/AppConfig.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

O2ONearbyCouponsMerchantsVCCell::O2ONearbyCouponsMerchantsVCCell()
    : TableViewCell(Style::Default, kIdentifier) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(Rect{0, 0, width, kRowHeight});
    imgView = ui::ImageView::create(Rect{10, 9, 60, 60});
    // Labels start at x 80 and stop 10 short of the right edge: on a 375-wide screen they are 285
    // wide.
    mTitleLbl = ui::Label::create(Rect{80, 14, width - 90, 22});
    mTitleLbl->font = ui::Font::systemFontOfSize(15);
    distanceLbl = ui::Label::create(Rect{80, 44, width - 90, 18});
    distanceLbl->font = ui::Font::systemFontOfSize(12);
    distanceLbl->textColor = ui::Color::darkGrayColor();
    contentView().addSubview(imgView);
    contentView().addSubview(mTitleLbl);
    contentView().addSubview(distanceLbl);
}

void O2ONearbyCouponsMerchantsVCCell::showShop(const IndexChannelChildModel& shop) {
    mTitleLbl->setText(shop.shopName.value_or(""));
    // The distance gets "m" appended as given, so "350" becomes "350m", and a missing distance
    // shows "m" alone.
    distanceLbl->setText(shop.distance.value_or("") + "m");
    GoodsPicture::load(*imgView, AppConfig::imageUrl(shop.imgUrl.value_or("")));
}

}  // namespace vomo
