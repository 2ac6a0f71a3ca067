/*
 * Maps the reply keys "adverCont" and "adverPic" onto the banner detail's two fields, through a
 * table built on the first call and reused after.
 */
#include "app/Shop/BannerAdverDetailModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<BannerAdverDetailModel>& BannerAdverDetailModel::keyValueTable() {
    using M = BannerAdverDetailModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("adverCont", &M::adverCont)
                                  .field("adverPic", &M::adverPic);
    return table;
}

}  // namespace vomo
