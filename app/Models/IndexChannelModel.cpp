/*
 * Registers the reply keys of a channel header so the key-value mapping can fill an
 * IndexChannelModel. All twelve members are listed under their own names, and data is kept as raw
 * JSON.
 */
#include "app/Models/IndexChannelModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<IndexChannelModel>& IndexChannelModel::keyValueTable() {
    using M = IndexChannelModel;
    // Here isLifeService, hasNext and the paging counts are text, not Booleans or numbers, so any
    // test of them works on the text as the reply sent it.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("channelId", &M::channelId)
                                  .field("channelTitle", &M::channelTitle)
                                  .field("data", &M::data)
                                  .field("hasNext", &M::hasNext)
                                  .field("hasPrevious", &M::hasPrevious)
                                  .field("page", &M::page)
                                  .field("pageNo", &M::pageNo)
                                  .field("total", &M::total)
                                  .field("bannerImgUrl", &M::bannerImgUrl)
                                  .field("childChannelCount", &M::childChannelCount)
                                  .field("isLifeService", &M::isLifeService)
                                  .field("title", &M::title);
    return table;
}

}  // namespace vomo
