/*
 * Lays out the 120-point user-info row: a full-width background picture, a round avatar, a white
 * name label and an arrow button that takes no touches. The views are added to the content view in
 * that order, so the background is drawn beneath the rest.
 */
#include "app/Account/MyMelaUserInfoCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Image;
using platform::ui::Rect;

MyMelaUserInfoCell::MyMelaUserInfoCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 120));
    selectionStyle = SelectionStyle::None;
    imgView = platform::ui::ImageView::create(Image::imageNamed("个人中心_背景"));
    imgView->setFrame(Rect(0, 0, 320, 120));
    // Laid out for the narrowest phone; the ground stretches and the chevron keeps to the right edge.
    imgView->autoresizingMask = platform::ui::View::FlexibleWidth;
    avartarImgView = platform::ui::ImageView::create(Image::imageNamed("个人中心_头像"));
    avartarImgView->setFrame(Rect(20, 30, 60, 60));
    // A corner radius of half the 60-point side, together with masking, crops the avatar to a
    // circle.
    avartarImgView->layer().cornerRadius = 30;
    avartarImgView->layer().masksToBounds = true;
    // Starts at x 95, which is 15 points past the avatar's right edge at 80.
    nameLbl = platform::ui::Label::create(Rect(95, 50, 200, 20));
    nameLbl->textColor = Color::whiteColor();
    nameLbl->font = platform::ui::Font::systemFontOfSize(16);
    loginBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect(290, 50, 20, 20));
    loginBtn->setImage(Image::imageNamed("个人中心_箭头"), platform::ui::Control::Normal);
    // Taps on the arrow pass through to the row, which is the tap target.
    loginBtn->userInteractionEnabled = false;
    // Placed at x 290 with a width of 20, it leaves 10 points to the right edge; the flexible left
    // margin keeps that gap when the row widens.
    loginBtn->autoresizingMask = platform::ui::View::FlexibleLeftMargin;
    for (const auto& view : {std::static_pointer_cast<platform::ui::View>(imgView),
                             std::static_pointer_cast<platform::ui::View>(avartarImgView),
                             std::static_pointer_cast<platform::ui::View>(nameLbl),
                             std::static_pointer_cast<platform::ui::View>(loginBtn)}) {
        contentView().addSubview(view);
    }
}

}  // namespace vomo
