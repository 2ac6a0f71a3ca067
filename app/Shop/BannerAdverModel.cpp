/*
 * Maps "adverId" and the nested "outletAdverDo" dictionary onto a banner model, through a table
 * built on the first call and shared by later ones.
 */
#include "app/Shop/BannerAdverModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<BannerAdverModel>& BannerAdverModel::keyValueTable() {
    using M = BannerAdverModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("adverId", &M::adverId)
                                  .field("outletAdverDo", &M::outletAdverDo);
    return table;
}

}  // namespace vomo
