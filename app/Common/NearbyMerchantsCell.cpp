/*
 * Builds the fixed layout of a shop row in a nearby shops list. The constructor sizes the row to
 * the main screen's width, places a square picture on the left and four stacked lines (name,
 * stars, description, address) to its right, and adds them all to the content view for the list to
 * fill.
 */
#include "app/Common/NearbyMerchantsCell.h"

#include "app/Common/RatingBar.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

namespace {

constexpr double kNearbyMerchantRowHeight = 90;
constexpr double kNearbyMerchantPictureSide = 70;

std::shared_ptr<ui::Label> nearbyMerchantLine(const ui::Rect& frame, double fontSize,
                                              const ui::Color& colour) {
    auto label = ui::Label::create(frame);
    label->font = ui::Font::systemFontOfSize(fontSize);
    label->textColor = colour;
    label->autoresizingMask = ui::View::FlexibleWidth;
    return label;
}

}  // namespace

NearbyMerchantsCell::NearbyMerchantsCell() : TableViewCell(Style::Default, kIdentifier) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    setFrame(ui::Rect(0, 0, width, kNearbyMerchantRowHeight));
    // The text column starts after a 10-point margin, the 70-point picture and a 10-point gap (x
    // 90) and keeps 10 points on the right; on a 375-point screen that makes it 275 points wide.
    const double textLeft = 10 + kNearbyMerchantPictureSide + 10;
    const double textWidth = width - textLeft - 10;

    imgV = ui::ImageView::create(ui::Rect(10, 10, kNearbyMerchantPictureSide, kNearbyMerchantPictureSide));
    titleLbl = nearbyMerchantLine(ui::Rect(textLeft, 10, textWidth, 20), 15, ui::Color::blackColor());
    starsBar = RatingBar::create(ui::Rect(textLeft, 34, 65, 13));
    descLbl = nearbyMerchantLine(ui::Rect(textLeft, 51, textWidth, 16), 12, ui::Color::darkGrayColor());
    addressLbl = nearbyMerchantLine(ui::Rect(textLeft, 68, textWidth, 16), 12, ui::Color::grayColor());

    contentView().addSubview(imgV);
    contentView().addSubview(titleLbl);
    contentView().addSubview(starsBar);
    contentView().addSubview(descLbl);
    contentView().addSubview(addressLbl);
}

}  // namespace vomo
