/*
 * Builds the 44-point header row in code: a header button carrying the icon and title over the
 * left of the row, and a 90-point shop button carrying the distance and an arrow at the right
 * edge. Their taps reach the weakly held delegate through indexNormalCellPress and
 * ClickSellerHome. The buttons are wired, and the bottom line drawn, only in awakeFromNib, so a
 * cell that never gets that call shows no line and its buttons report nothing. The destructor
 * removes the cell as the buttons' target.
 */
#include "app/Home/IndexNormalCell.h"

#include "app/Common/ScreenWidth.h"
#include "app/Home/HomeLightGrey.h"
#include "app/Home/IndexNormalCellDelegate.h"
#include "app/Models/FloorCellData.h"
#include "app/Models/ShopListModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

namespace {

constexpr double kNormalRowHeight = 44;
constexpr double kShopButtonWidth = 90;

}  // namespace

IndexNormalCell::IndexNormalCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The interface file's layout: icon and title on the left on the header button, the distance and an
    // arrow on the right on the button to the shop.
    const double width = screenWidth();
    setFrame(Rect(0, 0, width, kNormalRowHeight));
    contentView().setFrame(bounds());

    // The header button takes the row's width less the shop button's 90 points: on a 375-point
    // screen it is 285 wide and the shop button starts at x 285. Both are 42 high, which leaves
    // the row's last 2 points for the separator lines.
    clickBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 0, width - kShopButtonWidth, 42));
    imgV = ui::ImageView::create(Rect(10, 11, 20, 20));
    // The title starts at 36, just right of the icon (x 10 to 30), and is 40 points narrower than
    // the header button: 245 wide on a 375-point screen.
    titileLbl = ui::Label::create(Rect(36, 0, width - kShopButtonWidth - 40, 42));
    titileLbl->font = ui::Font::systemFontOfSize(15);
    titileLbl->textColor = ui::Color::darkGrayColor();
    clickBtn->addSubview(imgV);
    clickBtn->addSubview(titileLbl);

    clickSellerHomeBtn = ui::Button::create(ui::Button::ButtonType::Custom,
                                            Rect(width - kShopButtonWidth, 0, kShopButtonWidth, 42));
    // The distance takes the shop button's width less 26 (64 points) and is right-aligned, so its
    // text ends just left of the arrow at x 68 to 84.
    distanceLbl = ui::Label::create(Rect(0, 0, kShopButtonWidth - 26, 42));
    distanceLbl->font = ui::Font::systemFontOfSize(13);
    distanceLbl->textColor = ui::Color::grayColor();
    distanceLbl->textAlignment = ui::TextAlignment::Right;
    auto arrow = ui::ImageView::create(Rect(kShopButtonWidth - 22, 13, 16, 16));
    arrow->setImage(ui::Image::imageNamed("新首页右边箭头"));
    clickSellerHomeBtn->addSubview(distanceLbl);
    clickSellerHomeBtn->addSubview(arrow);

    contentView().addSubview(clickBtn);
    contentView().addSubview(clickSellerHomeBtn);
}

IndexNormalCell::~IndexNormalCell() {
    // The buttons' closures hold a raw `this`, so the cell stops being their target before it goes
    // away.
    clickBtn->removeTarget(this);
    clickSellerHomeBtn->removeTarget(this);
}

void IndexNormalCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // Each closure captures the raw cell; the destructor's removeTarget calls undo these
    // registrations.
    clickBtn->addTarget(this, "indexNormalCellPress:", Control::TouchUpInside,
                        [this](Control&) { indexNormalCellPress(); });
    clickSellerHomeBtn->addTarget(this, "ClickSellerHome:", Control::TouchUpInside,
                                  [this](Control&) { ClickSellerHome(); });
    auto line = ui::View::create(Rect(0, 42.5, screenWidth(), 1.5));
    line->setBackgroundColor(homeLightGrey());
    contentView().addSubview(line);
}

void IndexNormalCell::setHasLine(bool hasLine) {
    // Each true call adds one more view and nothing here removes one, so a reused cell keeps every
    // line added before, even after a later false.
    if (!hasLine) {
        return;
    }
    auto line = ui::View::create(Rect(0, 41, screenWidth(), 3));
    line->setBackgroundColor(homeLightGrey());
    contentView().addSubview(line);
}

void IndexNormalCell::indexNormalCellPress() {
    // If the delegate is gone the tap is dropped; `model` is passed as it stands and may be null
    // on a shop header.
    if (auto target = delegate.lock()) {
        target->indexNormalCellBtnClick(model);
    }
}

void IndexNormalCell::ClickSellerHome() {
    // `shopListModel` is passed as the owner set it; it is null on a row that was never given a
    // shop.
    if (auto target = delegate.lock()) {
        target->sellerHomelBtnClick(shopListModel);
    }
}

}  // namespace vomo
