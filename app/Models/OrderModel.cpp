/*
 * Binds each order field to the reply key of its own name through one key-value table. Codes sit
 * in double members, and texts in string members.
 */
#include "app/Models/OrderModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<OrderModel>& OrderModel::keyValueTable() {
    using M = OrderModel;
    // A function-local static, so the table is built on the first call and shared by every later
    // one, and C++ makes that first build thread-safe. A member added to OrderModel without a
    // field line here is never filled by the table.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("buyerMessage", &M::buyerMessage)
                                  .field("priceTotal", &M::priceTotal)
                                  .field("feeTotal", &M::feeTotal)
                                  .field("orderNo", &M::orderNo)
                                  .field("outletName", &M::outletName)
                                  .field("outletTelephone", &M::outletTelephone)
                                  .field("basicState", &M::basicState)
                                  .field("deliveryState", &M::deliveryState)
                                  .field("deliveryType", &M::deliveryType)
                                  .field("paymentState", &M::paymentState)
                                  .field("paymentType", &M::paymentType)
                                  .field("obtainState", &M::obtainState)
                                  .field("lowestConsume", &M::lowestConsume)
                                  .field("auditState", &M::auditState);
    return table;
}

}  // namespace vomo
