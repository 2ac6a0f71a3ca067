/*
 * Gives CartModel the key-to-field table that its fill uses: each field is read from the reply key
 * of its own name. The table is built on the first call as a function-local static, which C++
 * initialises once even with concurrent callers, and is shared afterwards.
 */
#include "app/Cart/CartModel.h"

namespace vomo {

const platform::foundation::KeyValueTable<CartModel>& CartModel::keyValueTable() {
    using M = CartModel;
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("outletInfo", &M::outletInfo)
                                  .field("cartItems", &M::cartItems)
                                  .field("priceTotalApp", &M::priceTotalApp)
                                  .field("priceTotal", &M::priceTotal)
                                  .field("stock", &M::stock)
                                  .field("cashBackTotal", &M::cashBackTotal)
                                  .field("discountTotal", &M::discountTotal)
                                  .field("hasDelivery", &M::hasDelivery)
                                  .field("paymentFee", &M::paymentFee);
    return table;
}

}  // namespace vomo
