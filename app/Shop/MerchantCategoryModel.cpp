/*
 * Describes how a merchant category is read from key-value data: four fields, plus renamed keys
 * for `Mid` and `desc`.
 */
#include "app/Shop/MerchantCategoryModel.h"

namespace vomo {

std::map<std::string, std::string> MerchantCategoryModel::replacedKeyFromPropertyName() {
    return {{"Mid", "id"}, {"desc", "description"}};
}

const platform::foundation::KeyValueTable<MerchantCategoryModel>& MerchantCategoryModel::keyValueTable() {
    using M = MerchantCategoryModel;
    // Built once on first use and then shared; the renames read `Mid` from the key "id" and `desc`
    // from "description".
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("oprtCatName", &M::oprtCatName)
                                  .field("oprtCatNo", &M::oprtCatNo)
                                  .field("oprtCatPno", &M::oprtCatPno)
                                  .field("childs", &M::childs)
                                  .replacedKeys(replacedKeyFromPropertyName());
    return table;
}

}  // namespace vomo
