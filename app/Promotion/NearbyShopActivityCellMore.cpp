/*
 * The header row for one shop in the nearby limited-purchase list. The constructor places every
 * view using the screen width and the cell's bounds at that moment: a grey line across the bottom,
 * and a white card holding the icon, the name and the button. The card is masked so only its
 * top-left corner is rounded. The button's action calls `btnClick`, which hands whatever
 * `shopListModel` holds to the weakly held delegate. The destructor removes that action because it
 * captures `this`.
 */
#include "app/Promotion/NearbyShopActivityCellMore.h"

#include <utility>

#include "app/Common/ScreenWidth.h"
#include "app/Promotion/NearbyShopActivityCellMoreDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeLayer.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

NearbyShopActivityCellMore::NearbyShopActivityCellMore(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = screenWidth();
    // The height is read once here, so the layout follows the bounds the cell has when it is
    // built.
    const double height = bounds().height();

    // A 1.5-point line on the cell itself, not on the content view, running the whole width along
    // the bottom.
    auto separator = ui::ImageView::create(Rect{0, height - 1.5, width, 1.5});
    separator->setBackgroundColor(Color::colorWithRGB255(245, 245, 246));
    addSubview(separator);

    // The card is inset 8 points on each side and is as tall as the cell.
    cornerView1 = ui::View::create(Rect{8, 0, width - 16, height});
    cornerView1->setBackgroundColor(Color::whiteColor());
    auto mask = std::make_shared<ui::ShapeLayer>();
    // The mask layer covers the content view, while its rounded path covers only the card's bounds
    // with a 15-point top-left corner.
    mask->setFrame(contentView().bounds());
    mask->pathBounds = cornerView1->bounds();
    mask->pathCornerRadius = 15;
    mask->pathRoundedCorners = ui::ShapeLayer::TopLeft;
    cornerView1->layer().mask = mask;
    contentView().addSubview(cornerView1);

    imgView = ui::ImageView::create(Rect{10, 11, 23, 22});
    imgView->setImage(ui::Image::imageNamed("店铺"));
    cornerView1->addSubview(imgView);

    titleLbl = ui::Label::create(Rect{41, 12, width, 20});
    titleLbl->font = ui::Font::systemFontOfSize(15);
    titleLbl->textColor = Color::blackColor();
    cornerView1->addSubview(titleLbl);

    // On a 375-point screen the button spans x 277 to 345, which is 22 points short of the card's
    // right edge at 367.
    moreBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect{width - 98, 9.5, 68, 25});
    moreBtn->setTitle("进店逛逛", Control::Normal);
    moreBtn->titleLabel().font = ui::Font::systemFontOfSize(13);
    moreBtn->setTitleColor(Color::darkGrayColor(), Control::Normal);
    // The button's own background is clear; its look comes from its layer: white, a 4-point radius
    // and a 1-point light grey border. The layer is rasterized at the screen's scale.
    moreBtn->setBackgroundColor(Color::clearColor());
    auto& layer = moreBtn->layer();
    layer.backgroundColor = Color::whiteColor();
    layer.cornerRadius = 4;
    layer.masksToBounds = false;
    layer.shouldRasterize = true;
    layer.rasterizationScale = platform::foundation::Screen::main().scale;
    layer.borderWidth = 1;
    layer.borderColor = Color::lightGrayColor();
    moreBtn->addTarget(this, "btnClick", Control::TouchUpInside, [this](Control&) { btnClick(); });
    cornerView1->addSubview(moreBtn);
}

NearbyShopActivityCellMore::~NearbyShopActivityCellMore() {
    moreBtn->removeTarget(this);
}

void NearbyShopActivityCellMore::setShopName(std::string name) {
    // The name is stored before it is shown, so `shopName()` and the label always agree after this
    // call.
    shopName_ = std::move(name);
    titleLbl->setText(shopName_);
}

// The model may be null; the delegate receives it as it is, and the list controller ignores a null
// shop.
void NearbyShopActivityCellMore::btnClick() {
    if (auto target = delegate.lock()) {
        target->nearbyShopActivityCellMoreBtnClick(shopListModel);
    }
}

}  // namespace vomo
