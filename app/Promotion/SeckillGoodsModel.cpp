/*
 * Maps each of the four reply keys to the field of the same name; the table is built once, on
 * first use, and shared by every parse.
 */
#include "app/Promotion/SeckillGoodsModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<SeckillGoodsModel>& SeckillGoodsModel::keyValueTable() {
    using M = SeckillGoodsModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("imgUrl", &M::imgUrl)
                                  .field("timeHourMinute", &M::timeHourMinute)
                                  .field("timeId", &M::timeId)
                                  .field("timeInfo", &M::timeInfo);
    return table;
}

}  // namespace vomo
