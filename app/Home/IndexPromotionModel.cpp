/*
 * Tells the key-value mapper which key of the promotion reply fills which field of
 * IndexPromotionModel; each key has the name of its field.
 */
#include "app/Home/IndexPromotionModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<IndexPromotionModel>& IndexPromotionModel::keyValueTable() {
    using M = IndexPromotionModel;
    // A function-local static, so the table is built on the first call and every later call
    // returns that same table.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("promotionTitle", &M::promotionTitle)
                                  .field("total", &M::total)
                                  .field("productNum", &M::productNum)
                                  .field("shopList", &M::shopList)
                                  .field("hasNext", &M::hasNext)
                                  .field("hasPrevious", &M::hasPrevious)
                                  .field("page", &M::page)
                                  .field("pageNo", &M::pageNo)
                                  .field("promotionId", &M::promotionId);
    return table;
}

}  // namespace vomo
