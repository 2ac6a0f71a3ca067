/*
 * Maps "usePayType", "deliverType" and "deliverText" onto SupportDeliverType, building the table
 * once as a function-local static. title is not read from these keys.
 */
#include "app/Checkout/SupportDeliverType.h"

namespace vomo {

const platform::foundation::KeyValueTable<SupportDeliverType>& SupportDeliverType::keyValueTable() {
    using M = SupportDeliverType;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("usePayType", &M::usePayType)
                                  .field("deliverType", &M::deliverType)
                                  .field("deliverText", &M::deliverText);
    return table;
}

}  // namespace vomo
