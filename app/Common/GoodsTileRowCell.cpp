/*
 * Draws a row of goods tiles from `FloorCellData` items. The constructor builds `kTileCount`
 * hidden tile buttons, placed by the given `Layout`. Each holds a picture, badge, name and price
 * label that are found again by their tag base plus the tile's index. `setDataArray` fills and
 * shows one tile per item, up to the tile count. A tile tap turns its tag back into an index and
 * hands that item to `tileTapped`.
 */
#include "app/Common/GoodsTileRowCell.h"

#include <cstdio>

#include "app/Common/FloorPicture.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace ui = platform::ui;
namespace fd = platform::foundation;
using ui::Control;

// The layout is stored before `initViews` runs, which reads every frame and font from it.
GoodsTileRowCell::GoodsTileRowCell(Style style, std::string reuseIdentifier, Layout layout)
    : TableViewCell(style, std::move(reuseIdentifier)), layout_(std::move(layout)) {
    initViews();
}

GoodsTileRowCell::~GoodsTileRowCell() {
    // The tiles' actions capture the raw cell pointer, so the destructor removes them from every
    // tile it still finds.
    for (long k = 0; k < kTileCount; ++k) {
        if (auto* tile = dynamic_cast<ui::Button*>(contentView().viewWithTag(kTileTag + k))) {
            tile->removeTarget(this);
        }
    }
}

void GoodsTileRowCell::initViews() {
    for (long k = 0; k < kTileCount; ++k) {
        auto tile = ui::Button::create(ui::Button::ButtonType::Custom, layout_.tile(k));
        tile->tag = kTileTag + k;
        tile->setBackgroundColor(ui::Color::whiteColor());
        // Tiles stay hidden until `setDataArray` gives them an item.
        tile->setHidden(true);
        tile->addTarget(this, "btnClick:", Control::TouchUpInside,
                        [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });

        auto picture = ui::ImageView::create(layout_.picture);
        picture->tag = kPictureTag + k;
        picture->contentMode = ui::View::ContentMode::ScaleAspectFit;

        auto badge = ui::Label::create(layout_.badge);
        badge->tag = kBadgeTag + k;
        badge->font = ui::Font::systemFontOfSize(11);
        badge->textColor = ui::Color::whiteColor();
        badge->setBackgroundColor(ui::Color::redColor());
        badge->textAlignment = ui::TextAlignment::Center;
        badge->layer().cornerRadius = 4;
        badge->layer().borderWidth = 1;
        badge->layer().borderColor = ui::Color::redColor();
        badge->setClipsToBounds(true);
        badge->setHidden(true);

        auto name = ui::Label::create(layout_.name);
        name->tag = kNameTag + k;
        name->font = ui::Font::systemFontOfSize(14);
        name->textColor = ui::Color::darkGrayColor();
        // No line limit: the name wraps within its frame and is cut with a tail ellipsis.
        name->numberOfLines = 0;
        name->lineBreakMode = ui::LineBreakMode::TruncatingTail;
        name->textAlignment = ui::TextAlignment::Left;

        auto price = ui::Label::create(layout_.price);
        price->tag = kPriceTag + k;
        price->font = layout_.priceFont;
        price->textColor = ui::Color::redColor();
        price->lineBreakMode = ui::LineBreakMode::TruncatingTail;

        tile->addSubview(picture);
        tile->addSubview(name);
        tile->addSubview(badge);
        tile->addSubview(price);
        contentView().addSubview(tile);
    }
}

std::string GoodsTileRowCell::yuanText(const std::string& price) {
    char text[64];
    // Formats the text's float value with two decimals after ¥, so a value of 12.5 gives ¥12.50.
    std::snprintf(text, sizeof text, "¥%.2f", static_cast<double>(fd::floatValue(price)));
    return text;
}

void GoodsTileRowCell::setDataArray(std::vector<std::shared_ptr<FloorCellData>> items) {
    dataArray = std::move(items);
    auto& content = contentView();
    if (dataArray.size() <= 2) {
        for (long k = 0; k < kTileCount; ++k) {
            if (auto* tile = content.viewWithTag(kTileTag + k)) {
                tile->setHidden(true);
            }
        }
    }
    // Fills the first items only, at most one per tile.
    for (long k = 0; k < kTileCount && k < static_cast<long>(dataArray.size()); ++k) {
        const auto& item = dataArray[static_cast<std::size_t>(k)];
        auto* tile = content.viewWithTag(kTileTag + k);
        auto* badge = dynamic_cast<ui::Label*>(content.viewWithTag(kBadgeTag + k));
        auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(kNameTag + k));
        auto* price = dynamic_cast<ui::Label*>(content.viewWithTag(kPriceTag + k));
        auto* picture = dynamic_cast<ui::ImageView*>(content.viewWithTag(kPictureTag + k));
        if (tile == nullptr || badge == nullptr || name == nullptr || price == nullptr ||
            picture == nullptr) {
            // A tile missing any of its pieces is left as it was.
            continue;
        }
        // A null item or an absent title gives an empty name.
        const std::string title = item && item->title ? *item->title : std::string();
        const nlohmann::json& tag = item ? item->tag : fd::absentValue();
        const std::string type = fd::textForKey(tag, "type");
        // The badge shows only when the item's tag has a non-empty "type". Its text is "typeName",
        // and the name is prefixed with the layout's blanks so that it starts past the badge.
        if (!type.empty()) {
            badge->setText(fd::textForKey(tag, "typeName"));
            badge->setHidden(false);
            name->setText(layout_.badgeBlanks + title);
        } else {
            badge->setHidden(true);
            name->setText(title);
        }
        // A null item passes no picture address, and the placeholder is used.
        FloorPicture::load(std::static_pointer_cast<ui::ImageView>(picture->sharedView()),
                           item ? item->imgUrl : std::nullopt, "缓冲图片3");
        // The layout formats the price, and gets no value for a null item.
        price->setText(layout_.priceText(item ? item->price : std::nullopt));
        tile->setHidden(false);
    }
}

void GoodsTileRowCell::btnClick(ui::Button& sender) {
    // The tile's index is its tag minus the tile base, so tag `kTileTag + 1` gives index 1. An
    // index with no item ignores the tap.
    const long k = sender.tag - kTileTag;
    if (k < 0 || k >= static_cast<long>(dataArray.size())) {
        return;
    }
    tileTapped(dataArray[static_cast<std::size_t>(k)]);
}

}  // namespace vomo
