/*
 * Builds the key-to-field table that maps one reply dictionary onto a RefundOrderModel. It starts
 * from OrderModel's table and then adds each after-sales field under the reply key of its own
 * name. The goods lines are mapped to a raw JSON member and the amounts and codes to numbers.
 */
#include "app/Order/RefundOrderModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<RefundOrderModel>& RefundOrderModel::keyValueTable() {
    using M = RefundOrderModel;
    // The function-local static is built on the first call and reused after that; C++ makes this
    // first initialisation thread-safe. The inherited table comes first, so the keys added here
    // are added to OrderModel's keys.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .inherit(OrderModel::keyValueTable())
                                  .field("picPath", &M::picPath)
                                  .field("applyTime", &M::applyTime)
                                  .field("aftersaleState", &M::aftersaleState)
                                  .field("problemDescribe", &M::problemDescribe)
                                  .field("aftersaleType", &M::aftersaleType)
                                  .field("aftersaleNo", &M::aftersaleNo)
                                  .field("appliDescribe", &M::appliDescribe)
                                  .field("problemName", &M::problemName)
                                  .field("aftersaleCommodities", &M::aftersaleCommodities)
                                  .field("refundAmount", &M::refundAmount)
                                  .field("quantity", &M::quantity)
                                  .field("couponsFee", &M::couponsFee)
                                  .field("deliveryFeeTotal", &M::deliveryFeeTotal)
                                  .field("discountDeliveryFeeTotal", &M::discountDeliveryFeeTotal)
                                  .field("problemType", &M::problemType)
                                  .field("auditState", &M::auditState);
    // The reference stays valid for the rest of the program, because it refers to the static.
    return table;
}

}  // namespace vomo
