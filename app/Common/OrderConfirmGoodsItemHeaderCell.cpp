/*
 * Lays out the shop header row above an order's goods and forwards taps on its action button to a
 * weakly held delegate. The constructor builds and places the views for the main screen's width,
 * and `registerPrototype` lets a table create fresh cells for the reuse identifier. `awakeFromNib`
 * styles the button's border and connects its tap, and the destructor disconnects it.
 */
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"

#include "app/Common/OrderConfirmGoodsItemHeaderCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

OrderConfirmGoodsItemHeaderCell::OrderConfirmGoodsItemHeaderCell()
    : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // In the 44-point row, the 20-point icon and labels sit at y 12 and the 28-point button at y
    // 8, so all are centred vertically.
    setFrame(Rect{0, 0, width, 44});
    imgView = platform::ui::ImageView::create(Rect{10, 12, 20, 20});
    imgView->setImage(platform::ui::Image::imageNamed("门店"));
    // The name runs from x 35 to width − 165, where the state text begins. The state text ends at
    // width − 95, 10 points before the button, which stops 10 points from the right edge.
    merchantNameLbl = platform::ui::Label::create(Rect{35, 12, width - 200, 20});
    merchantNameLbl->font = platform::ui::Font::systemFontOfSize(15);
    payStateLbl = platform::ui::Label::create(Rect{width - 165, 12, 70, 20});
    payStateLbl->font = platform::ui::Font::systemFontOfSize(14);
    payStateLbl->textColor = Color::redColor();
    payStateLbl->textAlignment = platform::ui::TextAlignment::Right;
    confirmBtn = Button::create(Button::ButtonType::Custom, Rect{width - 85, 8, 75, 28});
    confirmBtn->setTitle(std::string("确认收货"), Control::Normal);
    confirmBtn->setTitleColor(Color::redColor(), Control::Normal);
    confirmBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(13);
    contentView().addSubview(imgView);
    contentView().addSubview(merchantNameLbl);
    contentView().addSubview(payStateLbl);
    contentView().addSubview(confirmBtn);
}

OrderConfirmGoodsItemHeaderCell::~OrderConfirmGoodsItemHeaderCell() {
    // The tap handler captures `this`, so it is removed before the cell goes.
    confirmBtn->removeTarget(this);
}

void OrderConfirmGoodsItemHeaderCell::registerPrototype(platform::ui::TableView& tableView) {
    // The identifier passed in is ignored; every call returns a new cell.
    tableView.registerPrototype(kReuseIdentifier, [](const std::string&) {
        return std::make_shared<OrderConfirmGoodsItemHeaderCell>();
    });
}

void OrderConfirmGoodsItemHeaderCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    confirmBtn->layer().borderColor = Color::redColor();
    confirmBtn->layer().borderWidth = 0.5;
    confirmBtn->layer().cornerRadius = 4;
    confirmBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
}

void OrderConfirmGoodsItemHeaderCell::btnClick(Button& sender) {
    if (auto target = delegate.lock()) {
        target->orderConfirmGoodsItemHeaderCellBtnClick(sender);
    }
}

}  // namespace vomo
