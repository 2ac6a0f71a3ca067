/*
 * Builds a row of member_.columns goods tiles whose sizes, name style, price rows and add button
 * all come from a Member. The constructor sizes the row to the first tile's bottom and builds one
 * hidden tile per column. setDataArray shows and fills a tile for each goods through fillTile, and
 * the caption style also calls fillAdword. Each view's tag is its kind's tag plus the column. The
 * taps on a tile and on its add button call tileTapped and addToCartTapped, and the destructor
 * removes both targets.
 */
#include "app/Shop/GoodsRowCell.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/BWCustomEdgeInsetsLabel.h"
#include "app/Common/GoodsPicture.h"
#include "app/Common/LPLabel.h"
#include "app/Models/Utils.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Rect;

namespace {

constexpr double kAddButtonSide = 26;
constexpr double kBandHeight = 20;
constexpr double kNameHeight = 40;
constexpr double kSmallPriceFontSize = 12;
constexpr double kPriceFontSize = 18;
constexpr double kPriceHeight = 22;
constexpr const char* kInStockImage = "添加normal";
constexpr const char* kOutOfStockImage = "添加disable";
constexpr const char* kAdwordFrameImage = "限购外框3";

ui::Color priceColor() {
    return ui::Color::colorWithRGB255(255, 80, 0);
}

/// The name a tile shows: `commoName`, else `productName`; empty when the goods has neither.
std::string goodsName(const GoodsModel& goods) {
    // A present commoName wins even when it is empty; productName is used only when commoName is
    // absent.
    if (goods.commoName) {
        return *goods.commoName;
    }
    return goods.productName.value_or("");
}

/// "  name" as the captions write it, but nothing at all for a goods without a name.
std::string indentedName(const GoodsModel& goods) {
    // With commoName absent and productName "Tea", this gives "  Tea"; with both absent, it gives
    // "".
    if (!goods.commoName && !goods.productName) {
        return "";
    }
    return "  " + goodsName(goods);
}

}  // namespace

double GoodsRowCell::tileWidth(const Member& member, double screenWidth) {
    // The screen less the reduction, split evenly: (375 - 25) / 2 = 175.
    return (screenWidth - member.widthReduction) / static_cast<double>(member.columns);
}

Rect GoodsRowCell::tileFrame(const Member& member, double screenWidth, long column) {
    const double width = tileWidth(member, screenWidth);
    // The height mixes a share of the screen width, a share of the tile width and a fixed extra.
    const double height =
        member.heightPerWidth * screenWidth + member.heightPerTile * width + member.heightExtra;
    // Tiles share one top and one height and step right by width plus spacing.
    return Rect(member.firstLeft + static_cast<double>(column) * (width + member.spacing), member.tileTop,
                width, height);
}

GoodsRowCell::GoodsRowCell(std::string reuseIdentifier, const Member& member)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)), member_(member) {
    const double screenWidth = foundation::Screen::main().width;
    tileWidth_ = tileWidth(member_, screenWidth);
    const Rect first = tileFrame(member_, screenWidth, 0);
    // Every tile has the same top and height, so the first tile's maxY is the bottom of every
    // tile.
    setFrame(Rect(0, 0, screenWidth, first.maxY()));
    contentView().setFrame(bounds());
    selectionStyle = SelectionStyle::None;
    setBackgroundColor(ui::Color::clearColor());
    // Tiles are built in column order, so tiles_[i] is column i.
    for (long column = 0; column < member_.columns; ++column) {
        buildTile(column);
    }
}

GoodsRowCell::~GoodsRowCell() {
    for (auto& tile : tiles_) {
        // The target lambdas capture this, so they are detached before the cell goes.
        tile.tile->removeTarget(this);
        tile.addToCart->removeTarget(this);
    }
}

void GoodsRowCell::buildTile(long column) {
    const double w = tileWidth_;
    const double inset = member_.pictureInset;
    // A square picture inset on three sides: w = 175 with inset 5 gives side 165 and bottom 170.
    const double pictureSide = w - 2 * inset;
    const double pictureBottom = inset + pictureSide;
    Tile t;

    t.tile = ui::Button::create(ui::Button::ButtonType::Custom,
                                tileFrame(member_, foundation::Screen::main().width, column));
    t.tile->tag = kTileTag + column;
    t.tile->setBackgroundColor(ui::Color::whiteColor());
    // Stays hidden until setDataArray gives the tile a goods.
    t.tile->setHidden(true);

    t.picture = ui::ImageView::create(Rect(inset, inset, pictureSide, pictureSide));
    t.picture->tag = kPictureTag + column;
    t.picture->contentMode = ui::View::ContentMode::ScaleAspectFit;
    t.tile->addSubview(t.picture);

    double priceTop = 0;
    switch (member_.nameStyle) {
        case NameStyle::Below:
            // The name takes 40 points under the picture, and the price follows it.
            t.name = ui::Label::create(Rect(inset, pictureBottom, pictureSide, kNameHeight));
            t.name->font = ui::Font::systemFontOfSize(14);
            t.name->textColor = ui::Color::darkGrayColor();
            t.name->numberOfLines = 0;
            t.name->lineBreakMode = ui::LineBreakMode::TruncatingTail;
            priceTop = pictureBottom + kNameHeight;
            break;
        case NameStyle::Caption: {
            // A 20-point band over the bottom of the picture, as wide as the whole tile rather
            // than the picture.
            const Rect bandFrame(0, pictureBottom - kBandHeight, w, kBandHeight);
            t.band = ui::View::create(bandFrame);
            t.band->tag = kBandTag + column;
            t.band->setBackgroundColor(ui::Color::darkGrayColor());
            t.band->setAlpha(0.85);
            t.tile->addSubview(t.band);
            t.name = ui::Label::create(bandFrame);
            t.name->font = ui::Font::systemFontOfSize(13);
            t.name->textColor = ui::Color::whiteColor();
            t.name->numberOfLines = 1;

            // The adword row sits 4 below the picture. Its label starts at zero width; fillAdword
            // sizes it.
            const double adwordTop = pictureBottom + 4;
            const double adwordHeight = ui::TextMetric::lineHeight(13);
            t.adwordFrame = ui::ImageView::create(Rect(4, adwordTop, 10, adwordHeight));
            t.adwordFrame->tag = kAdwordFrameTag + column;
            t.adwordFrame->setImage(ui::Image::imageNamed(kAdwordFrameImage));
            t.tile->addSubview(t.adwordFrame);
            // The label starts 5 inside the frame's left edge at 4; with the frame set 10 wider
            // than the text, the text has 5 points of margin on each side.
            t.adword = ui::Label::create(Rect(9, adwordTop, 0, adwordHeight));
            t.adword->tag = kAdwordTag + column;
            t.adword->font = ui::Font::systemFontOfSize(13);
            t.adword->textColor = priceColor();
            t.adword->numberOfLines = 1;
            t.tile->addSubview(t.adword);
            priceTop = adwordTop + adwordHeight + 2;
            break;
        }
        case NameStyle::Band: {
            // This band stays within the picture's width, and the price starts just 4 points below
            // the picture.
            auto band = BWCustomEdgeInsetsLabel::create(
                Rect(inset, pictureBottom - kBandHeight, pictureSide, kBandHeight));
            band->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.5));
            band->font = ui::Font::systemFontOfSize(13);
            band->textColor = ui::Color::whiteColor();
            band->numberOfLines = 0;
            t.name = band;
            priceTop = pictureBottom + 4;
            break;
        }
    }
    t.name->tag = kNameTag + column;
    t.tile->addSubview(t.name);

    // The struck-through market price row exists only for a positive font size, and it pushes the
    // price down by one line height.
    if (member_.marketPriceFontSize > 0) {
        const double height = ui::TextMetric::lineHeight(member_.marketPriceFontSize);
        // Uses a 4-point left edge when the picture has no inset.
        t.marketPrice = LPLabel::create(Rect(inset > 0 ? inset : 4, priceTop, pictureSide - 8, height));
        t.marketPrice->tag = kMarketPriceTag + column;
        t.marketPrice->font = ui::Font::systemFontOfSize(member_.marketPriceFontSize);
        t.marketPrice->textColor = ui::Color::lightGrayColor();
        t.marketPrice->setStrikeThroughColor(ui::Color::lightGrayColor());
        t.tile->addSubview(t.marketPrice);
        priceTop += height;
    }

    const double priceLeft = inset > 0 ? inset : 4;
    // The price ends where the add button begins.
    t.price = ui::Label::create(
        Rect(priceLeft, priceTop, w - member_.addButtonFromRight - priceLeft, kPriceHeight));
    t.price->tag = kPriceTag + column;
    t.price->font = member_.boldPrice ? ui::Font::boldSystemFontOfSize(kPriceFontSize)
                                      : ui::Font::systemFontOfSize(kPriceFontSize);
    t.price->textColor = priceColor();
    t.tile->addSubview(t.price);

    // A badge a third of the tile wide, in the top left corner.
    t.badge = ui::ImageView::create(Rect(0, 0, w / 3, w / 3));
    t.badge->tag = kBadgeTag + column;
    t.badge->contentMode = ui::View::ContentMode::ScaleAspectFit;
    t.badge->setHidden(true);
    t.tile->addSubview(t.badge);

    t.addToCart = ui::Button::create(
        ui::Button::ButtonType::Custom,
        Rect(w - member_.addButtonFromRight, priceTop - 4, kAddButtonSide, kAddButtonSide));
    t.addToCart->tag = kAddToCartTag + column;
    t.addToCart->setBackgroundImage(ui::Image::imageNamed(member_.addButtonImage), ui::Control::Normal);
    t.addToCart->setHidden(true);
    t.tile->addSubview(t.addToCart);

    t.tile->addTarget(this, "tileTapped:event:", ui::Control::TouchUpInside,
                      [this](ui::Control& sender, const ui::TouchEvent& event) {
                          tileTapped(static_cast<ui::Button&>(sender), event);
                      });
    t.addToCart->addTarget(this, "addToCartTapped:event:", ui::Control::TouchUpInside,
                           [this](ui::Control& sender, const ui::TouchEvent& event) {
                               addToCartTapped(static_cast<ui::Button&>(sender), event);
                           });
    contentView().addSubview(t.tile);
    tiles_.push_back(std::move(t));
}

void GoodsRowCell::setDataArray(std::vector<std::shared_ptr<GoodsModel>> goods) {
    dataArray = std::move(goods);
    // Goods beyond the number of tiles are ignored.
    const std::size_t shown = std::min(dataArray.size(), tiles_.size());
    // With fewer goods than tiles, all tiles are hidden first, so tiles left over from an earlier
    // fill vanish. Otherwise every tile is filled again below.
    if (dataArray.size() < tiles_.size()) {
        for (auto& tile : tiles_) {
            tile.tile->setHidden(true);
        }
    }
    for (std::size_t i = 0; i < shown; ++i) {
        // A null goods leaves its column as a hidden gap.
        if (!dataArray[i]) {
            tiles_[i].tile->setHidden(true);
            continue;
        }
        tiles_[i].tile->setHidden(false);
        fillTile(tiles_[i], *dataArray[i]);
    }
}

std::string GoodsRowCell::badgeImageName(const GoodsModel& goods) {
    // Without a "type" key there is no badge. Types 1 to 3 each pick a picture, and any other type
    // gives none.
    if (!foundation::hasKey(goods.tag, "type")) {
        return "";
    }
    switch (foundation::integerForKey(goods.tag, "type")) {
        case 1:
            return "秒杀角标";
        case 2:
            return "限购角标";
        case 3:
            return "满减角标";
        default:
            return "";
    }
}

void GoodsRowCell::fillTile(Tile& t, const GoodsModel& goods) {
    GoodsPicture::load(*t.picture, goods.imgUrl.value_or(""));

    const std::string badge = badgeImageName(goods);
    // Both the visibility and the image are reset, so a reused tile never keeps an old badge.
    t.badge->setHidden(badge.empty());
    t.badge->setImage(badge.empty() ? nullptr : ui::Image::imageNamed(badge));

    switch (member_.nameStyle) {
        case NameStyle::Below:
            t.name->setText(indentedName(goods));
            break;
        case NameStyle::Caption:
            t.name->setText(indentedName(goods));
            // The band's visibility follows productName alone.
            t.band->setHidden(goods.productName.value_or("").empty());
            fillAdword(t, goods.adword.value_or(""));
            break;
        case NameStyle::Band:
            // This style shows productName without the two-space indent.
            t.name->setText(goods.productName.value_or(""));
            break;
    }

    if (t.marketPrice) {
        // The market price shows only when it is present and the price is absent or different: 9.9
        // against 9.9 shows nothing.
        const bool differs = goods.marketPrice && (!goods.price || *goods.marketPrice != *goods.price);
        t.marketPrice->setText(differs ? "¥" + Utils::convertNumberToString(goods.marketPrice) : "");
    }

    // The "¥" sign, at index 0, always gets the small font.
    ui::AttributedString price("¥" + Utils::convertNumberToString(goods.price));
    const auto small = ui::Font::systemFontOfSize(kSmallPriceFontSize);
    price.addFont(small, ui::TextRange{0, 1});
    // With smallDecimals, the last two characters shrink as well: "¥12.50" has length 6, so the
    // range {4, 2} covers "50".
    if (member_.smallDecimals && price.length() >= 3) {
        price.addFont(small, ui::TextRange{price.length() - 2, 2});
    }
    t.price->setAttributedText(std::move(price));

    // A stock of 1 or more picks the in-stock image.
    const bool inStock = foundation::integerValue(goods.stock.value_or("")) >= 1;
    t.addToCart->setBackgroundImage(ui::Image::imageNamed(inStock ? kInStockImage : kOutOfStockImage),
                                    ui::Control::Normal);
    // The button stays enabled either way; only its image shows the stock.
    t.addToCart->setEnabled(true);
    t.addToCart->setHidden(false);
    // The tile and its button show pictures; these names let assistive technology (and the driver) tell
    // the goods apart.
    t.tile->accessibilityLabel = goodsName(goods);
    t.addToCart->accessibilityLabel = goodsName(goods) + "加入购物车";
}

void GoodsRowCell::fillAdword(Tile& t, const std::string& adword) {
    // Measured in the label's own font.
    const double textWidth = ui::TextMetric::widthOfText(adword, t.adword->font);
    Rect label = t.adword->frame();
    Rect frame = t.adwordFrame->frame();
    // Long text is cut at kMaxAdwordWidth, and the frame is then no wider than the label. Shorter
    // text gets a frame 10 wider: 40 points of text gives a 40-point label and a 50-point frame.
    if (textWidth > kMaxAdwordWidth) {
        label.size.width = kMaxAdwordWidth;
        frame.size.width = kMaxAdwordWidth;
    } else {
        label.size.width = textWidth;
        frame.size.width = textWidth + 10;
    }
    t.adword->setText(adword);
    t.adword->setFrame(label);
    t.adwordFrame->setFrame(frame);
    // An empty frame would only show its border.
    t.adwordFrame->setHidden(adword.empty());
}

}  // namespace vomo
