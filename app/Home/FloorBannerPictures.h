#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vomo {

class FloorCellData;

/// A carousel's picture addresses and their items, kept in step: picture k is the picture of item k, so a
/// tap on page k opens item k. An item without a picture address has no page and is left out of both.
/// Every owner of a banner cell builds the cell from this.
struct FloorBannerPictures {
    std::vector<std::string> urls;
    std::vector<std::shared_ptr<FloorCellData>> items;

    static FloorBannerPictures of(const std::vector<std::shared_ptr<FloorCellData>>& items);
};

}  // namespace vomo
