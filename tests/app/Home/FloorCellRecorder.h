/*
 * A single test delegate that implements five floor-cell delegate interfaces. It appends every
 * tapped item to items and every tapped shop to shops, in call order. Tests can hand the same
 * recorder to several cells and compare these vectors with what was tapped. Items from all cell
 * kinds share one vector, so the order across cells is kept.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/Home/IndexBannerCellDelegate.h"
#include "app/Home/IndexBlockCellDelegate.h"
#include "app/Home/IndexMenuDelegate.h"
#include "app/Home/IndexNormalCellDelegate.h"
#include "app/Home/IndexRecommendCellDelegate.h"

namespace vomo::test {

/// Hears every floor cell's taps, in order, as the items (or shops) they carried.
struct FloorCellRecorder : IndexBannerCellDelegate,
                           IndexMenuDelegate,
                           IndexBlockCellDelegate,
                           IndexRecommendCellDelegate,
                           IndexNormalCellDelegate {
    // Filled by every item callback, whichever cell kind sent it.
    std::vector<std::shared_ptr<FloorCellData>> items;
    std::vector<std::shared_ptr<ShopListModel>> shops;

    void indexBannerCellBtnClick(const std::shared_ptr<FloorCellData>& item) override {
        items.push_back(item);
    }
    void indexMenuDidSelectedAtIndex(const std::shared_ptr<FloorCellData>& item) override {
        items.push_back(item);
    }
    void indexBlockCellBtnClick(const std::shared_ptr<FloorCellData>& item) override {
        items.push_back(item);
    }
    void indexRecommendCellBtnClick(const std::shared_ptr<FloorCellData>& item) override {
        items.push_back(item);
    }
    void indexNormalCellBtnClick(const std::shared_ptr<FloorCellData>& item) override {
        items.push_back(item);
    }
    // The only callback that carries a shop; keeping shops apart means a shop tap never shifts
    // item indices.
    void sellerHomelBtnClick(const std::shared_ptr<ShopListModel>& shop) override { shops.push_back(shop); }
};

}  // namespace vomo::test
