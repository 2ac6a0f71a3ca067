/*
 * Describes how a back-end conversation object fills an XnKefuModel, with each JSON key mapped to
 * the field of the same name. The table is built once, on the first call, and the same table
 * serves every later fill, such as the one in handlePage.
 */
#include "app/Account/XnKefuModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<XnKefuModel>& XnKefuModel::keyValueTable() {
    using M = XnKefuModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("id", &M::id)
                                  .field("title", &M::title)
                                  .field("imgUrl", &M::imgUrl)
                                  .field("type", &M::type)
                                  .field("xnSettingId", &M::xnSettingId)
                                  .field("clearable", &M::clearable)
                                  .field("createDate", &M::createDate);
    return table;
}

}  // namespace vomo
