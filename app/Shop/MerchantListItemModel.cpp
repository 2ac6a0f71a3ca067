/*
 * Supplies the key mapping for one shop home list group: `keyValueTable` lists each JSON key and
 * the member it fills, then adds the renamed keys from `replacedKeyFromPropertyName`, so mapping a
 * reply dictionary fills every named member and leaves the rest empty.
 */
#include "app/Shop/MerchantListItemModel.h"

namespace vomo {

std::map<std::string, std::string> MerchantListItemModel::replacedKeyFromPropertyName() {
    return {{"Mid", "id"}, {"desc", "description"}};
}

const platform::foundation::KeyValueTable<MerchantListItemModel>& MerchantListItemModel::keyValueTable() {
    using M = MerchantListItemModel;
    // Built once on first call as a function-local static, so every mapping shares one table and
    // the returned reference stays valid for the whole program.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("type", &M::type)
                                  .field("name", &M::name)
                                  .field("colData", &M::colData)
                                  .field("floorTitle", &M::floorTitle)
                                  .field("productList", &M::productList)
                                  .field("shopId", &M::shopId)
                                  .field("words", &M::words)
                                  .field("typeName", &M::typeName)
                                  .replacedKeys(replacedKeyFromPropertyName());
    return table;
}

}  // namespace vomo
