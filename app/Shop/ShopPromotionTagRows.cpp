/*
 * Lays out one promotion tag row per addRow call: a badge image and a words label at rowY's
 * height. Both are tagged by row index, so a caller can find them again by kBadgeTag or kWordsTag
 * plus the index.
 */
#include "app/Shop/ShopPromotionTagRows.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace ui = platform::ui;

std::string ShopPromotionTagRows::badgeImageName(long long type) {
    switch (type) {
        case 0:
            return "包邮";
        case 2:
            return "限购";
        case 3:
            return "满减";
        default:
            return "";
    }
}

double ShopPromotionTagRows::rowY(std::size_t index) {
    // Index 0 gives 12, 1 gives 45 and 2 gives 65: the gap after the first row is 33, then 20 a
    // row.
    return index == 0 ? 12 : 20.0 * static_cast<double>(index) + 25;
}

void ShopPromotionTagRows::addRow(ui::View& view, std::size_t index, const nlohmann::json& tag) {
    const double y = rowY(index);
    const long offset = static_cast<long>(index);
    auto badge = ui::ImageView::create(ui::Rect{15, y + 0.2, 35, 18});
    badge->tag = kBadgeTag + offset;
    const std::string imageName =
        badgeImageName(platform::foundation::integerValue(platform::foundation::valueForKey(tag, "type")));
    // An unknown type gives no image rather than a lookup of an empty name.
    badge->setImage(imageName.empty() ? nullptr : ui::Image::imageNamed(imageName));
    view.addSubview(badge);

    auto words = ui::Label::create(ui::Rect{55, y - 1, 200, 20});
    words->tag = kWordsTag + offset;
    words->font = ui::Font::systemFontOfSize(14);
    words->textColor = ui::Color::darkGrayColor();
    words->setText(platform::foundation::textForKey(tag, "words"));
    view.addSubview(words);
}

}  // namespace vomo
