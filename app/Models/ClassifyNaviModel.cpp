/*
 * Builds, once, the key-value table for ClassifyNaviModel, mapping six reply keys onto its
 * optional text fields, each key carrying the field's own name.
 */
#include "app/Models/ClassifyNaviModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<ClassifyNaviModel>& ClassifyNaviModel::keyValueTable() {
    using M = ClassifyNaviModel;
    // A static local, built on the first call and returned by reference afterwards.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("mTitle", &M::mTitle)
                                  .field("picUrl", &M::picUrl)
                                  .field("type", &M::type)
                                  .field("typeName", &M::typeName)
                                  .field("categoryNo", &M::categoryNo)
                                  .field("categoryName", &M::categoryName);
    return table;
}

}  // namespace vomo
