/*
 * Collects a carousel's picture addresses and their items in matching order, skipping null items
 * and items with a missing or empty picture address.
 */
#include "app/Home/FloorBannerPictures.h"

#include "app/Models/FloorCellData.h"

namespace vomo {

FloorBannerPictures FloorBannerPictures::of(const std::vector<std::shared_ptr<FloorCellData>>& items) {
    FloorBannerPictures pictures;
    for (const auto& item : items) {
        if (item && item->imgUrl && !item->imgUrl->empty()) {
            pictures.urls.push_back(*item->imgUrl);
            pictures.items.push_back(item);
        }
    }
    return pictures;
}

}  // namespace vomo
