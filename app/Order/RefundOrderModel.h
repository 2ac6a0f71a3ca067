#pragma once

#include <nlohmann/json.hpp>

#include "app/Models/OrderModel.h"

namespace vomo {

/// One after-sales case as the after-sales list gives it (an element of "obj"."dataList"): the order's own
/// fields, the return number, the reason and remark, the amounts, and the goods lines as the reply has
/// them. Each field takes the reply key of its own name.
class RefundOrderModel : public OrderModel {
  public:
    Text picPath;
    /// When the shopper applied, as the back end writes it.
    Text applyTime;
    /// "1" in progress, "2" finished.
    Text aftersaleState;
    /// The shopper's remark.
    Text problemDescribe;
    Text aftersaleType;
    /// The return number.
    Text aftersaleNo;
    /// "0" to "3"; when not empty it decides the detail's status text.
    Text appliDescribe;
    /// The reason's name.
    Text problemName;
    /// The goods lines of the case (dictionaries, as received); null when the reply has none.
    nlohmann::json aftersaleCommodities;
    Number refundAmount;
    Number quantity;
    Number couponsFee;
    Number deliveryFeeTotal;
    Number discountDeliveryFeeTotal;
    /// The reason code the application sent.
    Number problemType;
    /// The shop's review: 0 awaiting, 1 approved, 2 refused. It hides the order's field of the same name,
    /// which means the same to the order list.
    Number auditState;

    static const platform::foundation::KeyValueTable<RefundOrderModel>& keyValueTable();
};

}  // namespace vomo
