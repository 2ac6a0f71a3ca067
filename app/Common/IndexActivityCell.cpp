/*
 * Lays out two goods tiles side by side in a cell as tall as a tile plus 70 points, and finds
 * every subview later by tag rather than by stored pointers. initViews makes the views once,
 * whether called from the constructor or from awakeFromNib. setDataArray then fills tiles from the
 * stored goods through fillTile and hides the rest. A tap's tag offset leads back to the goods at
 * that index, which go to the weakly held delegate.
 */
#include "app/Common/IndexActivityCell.h"

#include "app/Common/GoodsPicture.h"
#include "app/Common/GoodsTileRowCell.h"
#include "app/Common/IndexActivityCellDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

// Tile count; goods past the second are kept but never shown.
constexpr long kTiles = 2;

double tileWidth() {
    // Two tiles with 10 points to the left, between and to the right: a 375-point screen gives
    // (375 - 30) * 0.5 = 172.5.
    return (ui::Screen::mainScreen().bounds().width() - 30) * 0.5;
}

Rect nameFrame(double t) {
    // The name starts right under the picture, which ends at t - 10, and is inset 10 points on
    // each side of the tile.
    return Rect{10, t, t - 20, 35};
}

std::string describeGoods(const std::vector<ProductListModel>& goods) {
    // For two goods this gives "(", each entry on its own indented line with commas between, then
    // a newline and ")"; no goods give "()".
    std::string out = "(";
    for (std::size_t i = 0; i < goods.size(); ++i) {
        out += (i == 0 ? "\n    " : ",\n    ");
        out += "<ProductListModel: " + goods[i].productId.value_or("") + " " +
               goods[i].productName.value_or("") + ">";
    }
    return out + (goods.empty() ? ")" : "\n)");
}

}  // namespace

IndexActivityCell::IndexActivityCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    initViews();
}

IndexActivityCell::~IndexActivityCell() {
    // The tap handlers captured this cell, so the cell is taken off both buttons of each tile
    // before it goes.
    for (long i = 0; i < kTiles; ++i) {
        if (auto* tile = dynamic_cast<ui::Button*>(contentView().viewWithTag(kTileTag + i))) {
            tile->removeTarget(this);
        }
        if (auto* add = dynamic_cast<ui::Button*>(contentView().viewWithTag(kAddToCartTag + i))) {
            add->removeTarget(this);
        }
    }
}

void IndexActivityCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    initViews();
}

void IndexActivityCell::initViews() {
    // Both the constructor and awakeFromNib call this; the flag keeps a second call from stacking
    // a second set of tiles.
    if (built_) {
        return;
    }
    built_ = true;
    const double t = tileWidth();
    setFrame(Rect{0, 0, ui::Screen::mainScreen().bounds().width(), t + 70});
    for (long i = 0; i < kTiles; ++i) {
        // The second tile starts at 10 + (t + 10); with t = 172.5 the tiles span 10 to 182.5 and
        // 192.5 to 365, each t + 60 tall.
        auto tile = ui::Button::create(ui::Button::ButtonType::Custom,
                                       Rect{10 + static_cast<double>(i) * (t + 10), 10, t, t + 60});
        tile->setBackgroundColor(Color::whiteColor());
        tile->tag = kTileTag + i;
        // Hidden until fillTile has goods for it, so an empty tile takes no taps.
        tile->setHidden(true);
        tile->addTarget(this, "btnClick:", Control::TouchUpInside,
                        [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
        contentView().addSubview(tile);

        auto picture = ui::ImageView::create(Rect{10, 10, t - 20, t - 20});
        picture->tag = kPictureTag + i;
        tile->addSubview(picture);

        // The badge covers the first 30 points of the name's top line, which fillTile pads with
        // spaces whenever the badge shows.
        auto badge = ui::Label::create(Rect{10, t, 30, 14});
        badge->tag = kBadgeTag + i;
        badge->font = ui::Font::systemFontOfSize(11);
        badge->textColor = Color::whiteColor();
        badge->textAlignment = ui::TextAlignment::Center;
        badge->setBackgroundColor(Color::redColor());
        badge->layer().cornerRadius = 4;
        badge->layer().borderColor = Color::redColor();
        badge->layer().borderWidth = 1;
        badge->setHidden(true);

        auto name = ui::Label::create(nameFrame(t));
        name->tag = kNameTag + i;
        name->font = ui::Font::systemFontOfSize(12);
        name->textColor = Color::darkGrayColor();
        name->numberOfLines = 2;
        name->textAlignment = ui::TextAlignment::Left;
        name->lineBreakMode = ui::LineBreakMode::TruncatingTail;
        tile->addSubview(name);
        // The badge lies over the start of the name, which leaves room for it.
        tile->addSubview(badge);

        auto price = ui::Label::create(Rect{10, t + 33, t - 20, 15});
        price->tag = kPriceTag + i;
        price->font = ui::Font::systemFontOfSize(17);
        price->textColor = Color::redColor();
        price->textAlignment = ui::TextAlignment::Left;
        price->lineBreakMode = ui::LineBreakMode::TruncatingTail;
        tile->addSubview(price);

        auto add = ui::Button::create(ui::Button::ButtonType::Custom, Rect{t - 45, t + 28, 20, 20});
        add->tag = kAddToCartTag + i;
        add->setBackgroundColor(Color::clearColor());
        add->setBackgroundImage(ui::Image::imageNamed("加入购物车"), Control::Normal);
        add->accessibilityLabel = "加入购物车";
        add->setHidden(true);
        add->addTarget(this, "addToCartBtnClick:", Control::TouchUpInside,
                       [this](Control& sender) { addToCartBtnClick(static_cast<ui::Button&>(sender)); });
        tile->addSubview(add);

        // A single separator sits on the cell itself, not the content view, at x = t + 15, the
        // middle of the 10-point gap (187.5 for t = 172.5).
        if (i == 0) {
            auto line = ui::View::create(Rect{t + 15, 30, 0.5, t});
            line->setBackgroundColor(Color::colorWithWhite(0.95));
            line->tag = kSeparatorTag;
            addSubview(line);
        }
    }
}

void IndexActivityCell::setDataArray(std::vector<ProductListModel> goods) {
    dataArray_ = std::move(goods);
    for (long i = 0; i < kTiles; ++i) {
        auto* tile = contentView().viewWithTag(kTileTag + i);
        // Tiles with an index below the goods count are filled; the others hide, so a reused cell
        // drops tiles left from its last goods.
        if (i < static_cast<long>(dataArray_.size())) {
            fillTile(i, dataArray_[static_cast<std::size_t>(i)]);
        } else if (tile != nullptr) {
            tile->setHidden(true);
        }
    }
    if (auto* line = viewWithTag(kSeparatorTag)) {
        // The line follows hasLine as it stands at this call; setHasLine alone does not change
        // what shows.
        line->setHidden(!hasLine);
    }
}

void IndexActivityCell::fillTile(long i, const ProductListModel& goods) {
    auto* tile = contentView().viewWithTag(kTileTag + i);
    // A missing tile skips the whole fill; the casts below rely on initViews having made every
    // subview.
    if (tile == nullptr) {
        return;
    }
    tile->setHidden(false);
    auto* badge = dynamic_cast<ui::Label*>(tile->viewWithTag(kBadgeTag + i));
    auto* name = dynamic_cast<ui::Label*>(tile->viewWithTag(kNameTag + i));
    auto* price = dynamic_cast<ui::Label*>(tile->viewWithTag(kPriceTag + i));
    auto* picture = dynamic_cast<ui::ImageView*>(tile->viewWithTag(kPictureTag + i));
    auto* add = dynamic_cast<ui::Button*>(tile->viewWithTag(kAddToCartTag + i));
    const std::string productName = goods.productName.value_or("");

    // sizeToFit on the badge path shrinks the name's frame, so it is restored first or a reused
    // row would keep the shrunk size.
    name->setFrame(nameFrame(tileWidth()));
    const std::string type = foundation::textForKey(goods.tag, "type");
    if (!type.empty()) {
        badge->setText(foundation::textForKey(goods.tag, "typeName"));
        badge->setHidden(false);
        // Ten spaces push the name clear of the badge drawn over its start.
        name->setText("          " + productName);
        name->sizeToFit();
    } else {
        badge->setHidden(true);
        name->setText(productName);
    }

    GoodsPicture::load(*picture, goods.imgUrl.value_or(""), [](const foundation::Error& error) {
        foundation::logLine("商家cell 加载图片失败 :" + error.description);
    });

    price->setText(goods.price ? GoodsTileRowCell::yuanText(*goods.price) + "元" : std::string());

    // Stock at or below zero shows the grey cart picture; the button stays visible and tappable
    // either way.
    const bool soldOut = foundation::integerValue(goods.stock.value_or("")) <= 0;
    add->setBackgroundImage(ui::Image::imageNamed(soldOut ? "加入购物车_灰" : "加入购物车"), Control::Normal);
    // Named for its goods, so that a reader of the screen can tell the buttons of a list apart.
    add->accessibilityLabel = productName + "加入购物车";
    add->setHidden(false);
}

void IndexActivityCell::btnClick(ui::Button& sender) {
    auto target = delegate.lock();
    if (!target) {
        return;
    }
    foundation::logLine("GoodsListCell->btnClick->btn.tag :" + std::to_string(sender.tag));
    foundation::logLine("GoodsListCell->btnClick->_dataArray :" + describeGoods(dataArray_));
    const long index = sender.tag - kTileTag;
    // The index comes from the tag's offset and is checked against the goods, so a tag with no
    // goods behind it reaches no delegate.
    if (index >= 0 && index < static_cast<long>(dataArray_.size())) {
        // A copy, so the goods stay valid even if the delegate refills this cell during the call.
        const ProductListModel goods = dataArray_[static_cast<std::size_t>(index)];
        target->indexActivityCellBtnClick(goods);
    }
}

void IndexActivityCell::addToCartBtnClick(ui::Button& sender) {
    auto target = delegate.lock();
    if (!target) {
        return;
    }
    const long index = sender.tag - kAddToCartTag;
    if (index >= 0 && index < static_cast<long>(dataArray_.size())) {
        const ProductListModel goods = dataArray_[static_cast<std::size_t>(index)];
        target->indexActivityCellBtnAddToCartBtnClick(goods);
    }
}

}  // namespace vomo
