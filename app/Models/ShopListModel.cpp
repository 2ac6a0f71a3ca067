/*
 * Pairs each shop field with the reply key of its own name in a key-value table, built on the
 * first call and shared afterwards. productList is held as raw JSON.
 */
#include "app/Models/ShopListModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<ShopListModel>& ShopListModel::keyValueTable() {
    using M = ShopListModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("shopId", &M::shopId)
                                  .field("shopName", &M::shopName)
                                  .field("distance", &M::distance)
                                  .field("latitude", &M::latitude)
                                  .field("longitude", &M::longitude)
                                  .field("productList", &M::productList);
    return table;
}

}  // namespace vomo
