/*
 * Builds the single reply-key table that lets the key-value mapping fill a FloorCellData from a
 * reply dictionary. Nested values such as params, tag and secKill are registered as raw JSON
 * members, so their contents are read later by whoever uses the item.
 */
#include "app/Models/FloorCellData.h"

namespace vomo {

// Built once, on the first call, as a function-local static shared by every caller. Each of its
// twenty entries pairs a reply key with the member of that name, and secKillDeadline has no entry
// either.
const platform::foundation::KeyValueTable<FloorCellData>& FloorCellData::keyValueTable() {
    using M = FloorCellData;
    // `indexFloorModel`, `secKillState`, `timeRemain` and `timeRemainName` have no reply key of their own.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("imgUrl", &M::imgUrl)
                                  .field("word", &M::word)
                                  .field("to", &M::to)
                                  .field("params", &M::params)
                                  .field("rootParams", &M::rootParams)
                                  .field("title", &M::title)
                                  .field("promotionId", &M::promotionId)
                                  .field("price", &M::price)
                                  .field("state", &M::state)
                                  .field("tag", &M::tag)
                                  .field("secKill", &M::secKill)
                                  .field("webUrl", &M::webUrl)
                                  .field("floorName", &M::floorName)
                                  .field("floorNameColor", &M::floorNameColor)
                                  .field("floorIcon", &M::floorIcon)
                                  .field("floorTitleAlign", &M::floorTitleAlign)
                                  .field("moreIcon", &M::moreIcon)
                                  .field("moreName", &M::moreName)
                                  .field("moreNameColor", &M::moreNameColor)
                                  .field("keyword", &M::keyword);
    return table;
}

}  // namespace vomo
