/*
 * Pairs each goods field with the reply key of its own name in one key-value table.
 */
#include "app/Models/ProductListModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<ProductListModel>& ProductListModel::keyValueTable() {
    using M = ProductListModel;
    // A function-local static, built on the first call and shared by every later call. A member
    // left out of this list is never filled by the table.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("imgUrl", &M::imgUrl)
                                  .field("price", &M::price)
                                  .field("productId", &M::productId)
                                  .field("productName", &M::productName)
                                  .field("stock", &M::stock)
                                  .field("limitBuyNum", &M::limitBuyNum)
                                  .field("tag", &M::tag)
                                  .field("marketPrice", &M::marketPrice)
                                  .field("showBuyState", &M::showBuyState)
                                  .field("showBuyStateName", &M::showBuyStateName);
    return table;
}

}  // namespace vomo
