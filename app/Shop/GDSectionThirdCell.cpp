/*
 * Builds the shop row in code, as wide as the screen and 90 points high, then runs awakeFromNib
 * itself, which styles the two buttons, picks their width for the screen and lays them out at
 * once. layoutSubviews then keeps the consult button at the left edge and the enter-shop button at
 * the right whenever the cell resizes.
 */
#include "app/Shop/GDSectionThirdCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

namespace {
// The two buttons sit 48 points down and are 32 high, so they end at 80, inside the 90-point row.
constexpr double kButtonTop = 48;
constexpr double kButtonHeight = 32;
}  // namespace

GDSectionThirdCell::GDSectionThirdCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(Rect{0, 0, width, 90});
    selectionStyle = SelectionStyle::None;
    shopNameTitile = ui::Label::create(Rect{15, 8, width - 30, 30});
    shopNameTitile->font = ui::Font::systemFontOfSize(15);
    shopNameTitile->textColor = ui::Color::darkGrayColor();
    // A borderless button over the top 44 points of the row, covering the shop name, so a tap on
    // the name can be caught.
    shopNameBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect{0, 0, width, 44});
    consultationBtn = ui::Button::create(ui::Button::ButtonType::Custom);
    consultationBtn->titleLabel().font = ui::Font::systemFontOfSize(14);
    consultationBtn->setTitleColor(ui::Color::darkGrayColor(), Control::Normal);
    // The leading spaces leave room for the 16-point picture placed at x 12 inside the button.
    consultationBtn->setTitle("   在线咨询", Control::Normal);
    consultationImgV = ui::ImageView::create(Rect{12, 8, 16, 16});
    consultationImgV->setImage(ui::Image::imageNamed("双12在线咨询"));
    consultationBtn->addSubview(consultationImgV);
    inSellerHomeBtn = ui::Button::create(ui::Button::ButtonType::Custom);
    inSellerHomeBtn->titleLabel().font = ui::Font::systemFontOfSize(14);
    inSellerHomeBtn->setTitleColor(ui::Color::darkGrayColor(), Control::Normal);
    inSellerHomeBtn->setTitle("进入店铺", Control::Normal);
    contentView().addSubview(shopNameTitile);
    contentView().addSubview(shopNameBtn);
    contentView().addSubview(consultationBtn);
    contentView().addSubview(inSellerHomeBtn);
    // Styles the buttons and, through layoutSubviews, gives them their first frames.
    awakeFromNib();
}

void GDSectionThirdCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    for (const auto& button : {consultationBtn, inSellerHomeBtn}) {
        button->layer().cornerRadius = 4;
        button->layer().borderWidth = 1;
        button->layer().borderColor = ui::Color::lightGrayColor();
        button->layer().masksToBounds = true;
        button->setBackgroundColor(ui::Color::whiteColor());
    }
    const double width = ui::Screen::mainScreen().bounds().width();
    // Only these two widths change the 160-point default: 147 each on a 320-point screen, 175 each
    // on a 414-point one; any other width keeps 160.
    if (width == 320) {
        btnWigth = btn2Width = 147;
    } else if (width == 414) {
        btnWigth = btn2Width = 175;
    }
    layoutSubviews();
}

void GDSectionThirdCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = bounds().size.width;
    consultationBtn->setFrame(Rect{10, kButtonTop, btnWigth, kButtonHeight});
    // Right-aligned: on a 375-point cell with the default width of 160, the enter-shop button
    // starts at 375 − 10 − 160 = 205.
    inSellerHomeBtn->setFrame(Rect{width - 10 - btn2Width, kButtonTop, btn2Width, kButtonHeight});
}

}  // namespace vomo
