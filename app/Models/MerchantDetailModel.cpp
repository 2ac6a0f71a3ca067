/*
 * Registers the two reply keys of an opening period, timeStart and timeOver, both kept as text,
 * for the key-value mapping.
 */
#include "app/Models/MerchantDetailModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<MerchantDetailModel>& MerchantDetailModel::keyValueTable() {
    using M = MerchantDetailModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("timeStart", &M::timeStart)
                                  .field("timeOver", &M::timeOver);
    return table;
}

}  // namespace vomo
