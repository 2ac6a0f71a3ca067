/*
 * Maps "payText" and "payType" onto SupportPayType in a table built once. title and payTypeBool
 * are not read.
 */
#include "app/Checkout/SupportPayType.h"

namespace vomo {

const platform::foundation::KeyValueTable<SupportPayType>& SupportPayType::keyValueTable() {
    using M = SupportPayType;
    static const auto table =
        platform::foundation::KeyValueTable<M>().field("payText", &M::payText).field("payType", &M::payType);
    return table;
}

}  // namespace vomo
