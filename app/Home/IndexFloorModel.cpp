/*
 * Builds, once on first use, the table that maps each reply key to the IndexFloorModel member of
 * the same name. Every later call returns that same static table, through which floors are filled
 * from reply dictionaries.
 */
#include "app/Home/IndexFloorModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<IndexFloorModel>& IndexFloorModel::keyValueTable() {
    using M = IndexFloorModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("floorStyle", &M::floorStyle)
                                  .field("floorTitle", &M::floorTitle)
                                  .field("floorIcon", &M::floorIcon)
                                  .field("index", &M::index)
                                  .field("to", &M::to)
                                  .field("params", &M::params)
                                  .field("floorCellData", &M::floorCellData)
                                  .field("bannerData", &M::bannerData)
                                  .field("recommend", &M::recommend);
    return table;
}

}  // namespace vomo
