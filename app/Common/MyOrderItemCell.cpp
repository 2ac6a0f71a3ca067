/*
 * Builds a 90-point goods row in code: picture on the left, a two-line name, red unit price,
 * right-aligned quantity, and a hidden badge area laid exactly over the name. showGoods fills
 * every part from one goods model, taking the picture field and the name indent from the
 * GoodsRowStyle. When the goods' tag has a type, the plain name gives way to the badge area, whose
 * label repeats the name behind leading spaces with the badge button over them. registerPrototype
 * lets a table make this cell on demand.
 */
#include "app/Common/MyOrderItemCell.h"

#include <nlohmann/json.hpp>

#include "app/Common/GoodsPicture.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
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

MyOrderItemCell::MyOrderItemCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // On a 375-point screen the name spans 90 to 365 and the quantity 245 to 365, sharing the
    // price's line at y 58.
    setFrame(Rect{0, 0, width, 90});
    imgView = platform::ui::ImageView::create(Rect{10, 10, 70, 70});
    nameLbl = platform::ui::Label::create(Rect{90, 10, width - 100, 36});
    nameLbl->font = platform::ui::Font::systemFontOfSize(14);
    nameLbl->numberOfLines = 2;
    priceLbl = platform::ui::Label::create(Rect{90, 58, 120, 20});
    priceLbl->font = platform::ui::Font::systemFontOfSize(14);
    priceLbl->textColor = Color::redColor();
    numLbl = platform::ui::Label::create(Rect{width - 130, 58, 120, 20});
    numLbl->font = platform::ui::Font::systemFontOfSize(13);
    numLbl->textColor = Color::darkGrayColor();
    numLbl->textAlignment = platform::ui::TextAlignment::Right;
    // Same frame as nameLbl, so the badged name takes its place without moving.
    seckillV = platform::ui::View::create(Rect{90, 10, width - 100, 36});
    seckillV->setHidden(true);
    seckillImg = platform::ui::ImageView::create(Rect{0, 0, 0, 0});
    // The badge stands in the indent of the name beside it (eight spaces of 14 points, about 28 points
    // wide), so it must not be wider.
    stateBtn = Button::create(Button::ButtonType::Custom, Rect{0, 2, 26, 16});
    nameLbl2 = platform::ui::Label::create(Rect{0, 0, width - 100, 36});
    nameLbl2->font = platform::ui::Font::systemFontOfSize(14);
    nameLbl2->numberOfLines = 2;
    seckillV->addSubview(seckillImg);
    seckillV->addSubview(nameLbl2);
    seckillV->addSubview(stateBtn);
    contentView().addSubview(imgView);
    contentView().addSubview(nameLbl);
    contentView().addSubview(priceLbl);
    contentView().addSubview(numLbl);
    contentView().addSubview(seckillV);
}

void MyOrderItemCell::registerPrototype(platform::ui::TableView& tableView) {
    // The reuse identifier passed in is ignored; every request makes a fresh cell.
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<MyOrderItemCell>(); });
}

void MyOrderItemCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    stateBtn->setBackgroundColor(Color::redColor());
    stateBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    stateBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(11);
    stateBtn->layer().cornerRadius = 4;
    stateBtn->layer().masksToBounds = true;
    stateBtn->layer().borderColor = Color::redColor();
    stateBtn->layer().borderWidth = 1;
}

void MyOrderItemCell::showGoods(const GoodsModel& goods, const GoodsRowStyle& style) {
    // orderConfirm reads picUrl; orderList reads prodPic.
    const auto& path = style.picture == GoodsRowStyle::Picture::PicUrl ? goods.picUrl : goods.prodPic;
    // A missing path and an empty one are treated alike and skip the load.
    if (path && !path->empty()) {
        GoodsPicture::load(*imgView, AppConfig::imageUrl(*path),
                           [](const platform::foundation::Error& error) {
                               platform::foundation::logLine("订单商品图片加载失败 :" + error.description);
                           });
    } else {
        // Nothing to load: the placeholder stays, and a load this reused row still had under way is dropped.
        imgView->setImageWithURL(std::string(), platform::ui::Image::imageNamed(kPlaceholderImage));
    }

    const std::string name = goods.prodName.value_or("");
    nameLbl->setText(name);
    // Price and quantity go through the same conversion, so the quantity shows decimals too.
    priceLbl->setText("¥" + Utils::convertNumberToString(goods.price));
    numLbl->setText("数量 x " + Utils::convertNumberToString(goods.quantity));

    if (style.hideBadgeFirst) {
        seckillV->setHidden(true);
    }
    // The back end sends the type as a text or as a number; either reads as its text.
    const auto type = platform::foundation::stringValue(platform::foundation::valueForKey(goods.tag, "type"));
    if (type && !type->empty()) {
        // The indent comes from the style: eight spaces for the order list and detail, ten for
        // confirmation, making room for the 26-point badge.
        nameLbl2->setText(std::string(static_cast<std::size_t>(style.indent), ' ') + name);
        nameLbl2->textAlignment = platform::ui::TextAlignment::Left;
        nameLbl2->sizeToFit();
        seckillV->setHidden(false);
        nameLbl->setHidden(true);
        // The badge title comes from "typeName"; its colours and shape are set in awakeFromNib.
        stateBtn->setTitle(platform::foundation::stringForKey(goods.tag, "typeName"), Control::Normal);
    } else {
        seckillV->setHidden(true);
        // Both branches set both views, so a reused row never shows the plain and badged names
        // together.
        nameLbl->setHidden(false);
    }
}

}  // namespace vomo
