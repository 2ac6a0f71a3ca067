/*
 * Maps back-end dictionaries onto GoodsListItemModel: the table lists the four fields and applies
 * the key renames, so "id" fills Mid and "description" fills desc.
 */
#include "app/Shop/GoodsListItemModel.h"

namespace vomo {

std::map<std::string, std::string> GoodsListItemModel::replacedKeyFromPropertyName() {
    return {{"Mid", "id"}, {"desc", "description"}};
}

const platform::foundation::KeyValueTable<GoodsListItemModel>& GoodsListItemModel::keyValueTable() {
    using M = GoodsListItemModel;
    // A function-local static, built on the first call and shared by all later calls.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("desc", &M::desc)
                                  .field("Mid", &M::Mid)
                                  .field("indexColumn", &M::indexColumn)
                                  .field("deziCommodityVo", &M::deziCommodityVo)
                                  .replacedKeys(replacedKeyFromPropertyName());
    return table;
}

}  // namespace vomo
