/*
 * Builds and fills one flash-sale goods row. The constructor lays out the picture, a white veil
 * and a "即将开始" strip over it, the name, the struck-through market price and the state button, all
 * sized from the screen width. showGoods then resets the reused row and picks the button's title
 * and colour from the goods' state, returning whether the caller should connect the button.
 */
#include "app/Promotion/SeckillGoodListCell.h"

#include <initializer_list>
#include <optional>

#include "app/Common/GoodsPicture.h"
#include "app/Common/LPLabel.h"
#include "app/Models/ProductListModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

// The picture is square, and the name starts 10 points to its right: 10 + 70 + 10 = 90.
constexpr double kPictureSide = 70;

// Background and border take the same colour, so the button reads as one block; nullopt clears
// both.
void colourButton(Button& button, const std::optional<Color>& colour) {
    button.setBackgroundColor(colour);
    button.layer().borderColor = colour;
}

}  // namespace

SeckillGoodListCell::SeckillGoodListCell() : TableViewCell(Style::Default, kIdentifier) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kRowHeight});
    contentView().setFrame(bounds());
    selectionStyle = SelectionStyle::None;

    const Rect picture{10, 8, kPictureSide, kPictureSide};
    seckillGoodImg = ui::ImageView::create(picture);
    seckillGoodBgImg = ui::ImageView::create(picture);
    seckillGoodBgImg->setBackgroundColor(Color::colorWithWhite(1, 0.6));
    // The start label covers the bottom 18 points of the picture: y = 8 + 70 − 18 = 60.
    willStartLab = ui::Label::create(Rect{10, 8 + kPictureSide - 18, kPictureSide, 18});
    willStartLab->font = ui::Font::systemFontOfSize(11);
    willStartLab->textColor = Color::whiteColor();
    willStartLab->setBackgroundColor(Color::colorWithWhite(0, 0.5));
    willStartLab->textAlignment = ui::TextAlignment::Center;
    willStartLab->setText("即将开始");
    goodNameLab = ui::Label::create(Rect{90, 8, width - 100, 36});
    goodNameLab->font = ui::Font::systemFontOfSize(14);
    goodNameLab->numberOfLines = 2;
    originalPriceLbl = LPLabel::create(Rect{90, 56, 80, 18});
    originalPriceLbl->font = ui::Font::systemFontOfSize(12);
    // The button ends 10 points from the right edge: width − 120 + 110.
    seckillGoodBtn = Button::create(Button::ButtonType::Custom, Rect{width - 120, 48, 110, 28});
    seckillGoodBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             seckillGoodImg, seckillGoodBgImg, willStartLab, goodNameLab, originalPriceLbl, seckillGoodBtn}) {
        contentView().addSubview(view);
    }
}

void SeckillGoodListCell::registerPrototype(ui::TableView& tableView) {
    tableView.registerPrototype(kIdentifier,
                                [](const std::string&) { return std::make_shared<SeckillGoodListCell>(); });
}

void SeckillGoodListCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    seckillGoodBtn->layer().cornerRadius = 4;
    seckillGoodBtn->layer().borderWidth = 1;
}

bool SeckillGoodListCell::showGoods(const ProductListModel& goods, long row) {
    GoodsPicture::load(*seckillGoodImg, goods.imgUrl.value_or(""));
    goodNameLab->setText(goods.productName.value_or(""));
    // Rows are reused, so the veil, the start label and any earlier action are cleared before the
    // state decides what to show again.
    seckillGoodBgImg->setHidden(true);
    willStartLab->setHidden(true);
    seckillGoodBtn->removeTarget(nullptr);

    const std::string state = goods.showBuyState.value_or("");
    const std::string price = goods.price.value_or("");
    const std::string word = goods.showBuyStateName.value_or("");
    bool opens = false;
    // Example: price "12.5" and state word "抢购" give "￥12.5 抢购" on red.
    if (state == "2") {
        seckillGoodBtn->setTitle("￥" + price + " " + word, Control::Normal);
        colourButton(*seckillGoodBtn, Color::redColor());
        opens = true;
    } else if (state == "6" || state == "1") {
        seckillGoodBgImg->setHidden(false);
        seckillGoodBtn->setTitle(word, Control::Normal);
        colourButton(*seckillGoodBtn, Color::lightGrayColor());
    } else if (state == "4") {
        willStartLab->setHidden(false);
        seckillGoodBtn->setTitle("￥" + price, Control::Normal);
        colourButton(*seckillGoodBtn, Color::lightGrayColor());
    } else {
        // An unknown state clears both title and colour, so nothing from the previous goods stays
        // on the button.
        seckillGoodBtn->setTitle(std::nullopt, Control::Normal);
        colourButton(*seckillGoodBtn, std::nullopt);
    }
    // The font is set after the title on every filling, whichever branch ran.
    seckillGoodBtn->titleLabel().font = ui::Font::systemFontOfSize(13);
    // Row 3 gets tag 1003; subtracting kButtonTagBase gives the row back.
    seckillGoodBtn->tag = row + kButtonTagBase;

    originalPriceLbl->setStrikeThroughEnabled(true);
    originalPriceLbl->setStrikeThroughColor(Color::lightGrayColor());
    originalPriceLbl->textColor = Color::lightGrayColor();
    originalPriceLbl->setText(goods.marketPrice.value_or(""));
    selectionStyle = SelectionStyle::None;
    return opens;
}

}  // namespace vomo
