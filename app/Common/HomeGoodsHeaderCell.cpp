/*
 * Builds a fixed 50-point header row sized to the main screen's width. It holds a hidden badge
 * picture, a title label that the owner fills, a grey "更多" label and an arrow picture on the
 * right. setDataDic keeps the group's dictionary and, from its integer "type", either picks the
 * badge picture or hides the badge; the title text is never touched here.
 */
#include "app/Common/HomeGoodsHeaderCell.h"

#include <utility>

#include "platform/foundation/Screen.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Rect;

HomeGoodsHeaderCell::HomeGoodsHeaderCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // Every frame below hangs off this width; at 375 points the title spans 52 to 297, the "更多"
    // label 305 to 345 and the arrow 350 to 358.
    const double width = foundation::Screen::main().width;
    setFrame(Rect(0, 0, width, 50));
    contentView().setFrame(bounds());
    selectionStyle = SelectionStyle::None;
    layoutMargins = ui::EdgeInsets{0, 0, 0, 0};
    setBackgroundColor(ui::Color::colorWithWhite(0.95, 1));

    imgView = ui::ImageView::create(Rect(10, 15, 36, 20));
    imgView->setHidden(true);
    contentView().addSubview(imgView);
    titleLbl = ui::Label::create(Rect(52, 15, width - 130, 20));
    titleLbl->font = ui::Font::systemFontOfSize(15);
    titleLbl->textColor = ui::Color::darkGrayColor();
    contentView().addSubview(titleLbl);
    moreLbl = ui::Label::create(Rect(width - 70, 15, 40, 20));
    moreLbl->font = ui::Font::systemFontOfSize(13);
    moreLbl->textColor = ui::Color::grayColor();
    moreLbl->setText("更多");
    contentView().addSubview(moreLbl);
    rightArrowImg = ui::ImageView::create(Rect(width - 25, 18, 8, 14));
    rightArrowImg->setImage(ui::Image::imageNamed("右箭头"));
    contentView().addSubview(rightArrowImg);
}

void HomeGoodsHeaderCell::setDataDic(nlohmann::json dic) {
    dataDic = std::move(dic);
    // Without a "type" the badge keeps whatever an earlier group on this reused row set.
    if (!foundation::hasKey(dataDic, "type")) {
        return;
    }
    switch (foundation::integerForKey(dataDic, "type")) {
        case 1:
            break;
        case 2:
            imgView->setImage(ui::Image::imageNamed("限购"));
            imgView->setHidden(false);
            break;
        case 3:
            imgView->setImage(ui::Image::imageNamed("满减"));
            imgView->setHidden(false);
            break;
        default:
            imgView->setHidden(true);
            break;
    }
}

}  // namespace vomo
