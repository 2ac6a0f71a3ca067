/*
 * Registers the reply keys of a nearby shop so the key-value mapping can fill an
 * IndexChannelChildModel; every one of its ten members has an entry under its own name.
 */
#include "app/Models/IndexChannelChildModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<IndexChannelChildModel>& IndexChannelChildModel::keyValueTable() {
    using M = IndexChannelChildModel;
    // Only salesVolumeOfMonth (a 64-bit count that defaults to 0) and isLifeService are not text;
    // distance, the coordinates and productQuantity stay text as replied.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("distance", &M::distance)
                                  .field("imgUrl", &M::imgUrl)
                                  .field("latitude", &M::latitude)
                                  .field("longitude", &M::longitude)
                                  .field("productQuantity", &M::productQuantity)
                                  .field("salesVolumeOfMonth", &M::salesVolumeOfMonth)
                                  .field("shopId", &M::shopId)
                                  .field("shopName", &M::shopName)
                                  .field("lifeChannelTitle", &M::lifeChannelTitle)
                                  .field("isLifeService", &M::isLifeService);
    return table;
}

}  // namespace vomo
