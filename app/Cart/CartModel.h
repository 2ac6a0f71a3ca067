#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Models/MerchantModel.h"
#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One shop's cart as the cart reply lists it: the shop, its goods and the back end's totals. Every field
/// is filled from the reply key of its own name and may be absent.
class CartModel {
  public:
    using Text = std::optional<std::string>;
    using Number = std::optional<double>;

    /// The shop; absent when the element has no "outletInfo".
    std::shared_ptr<MerchantModel> outletInfo;
    /// The shop's goods, the reply's list of dictionaries as it is (null when absent).
    nlohmann::json cartItems;
    /// The total of the shop's checked goods as the back end writes it.
    Text priceTotalApp;
    Text priceTotal;
    Text stock;
    Number cashBackTotal;
    Number discountTotal;
    Number hasDelivery;
    Number paymentFee;

    static const platform::foundation::KeyValueTable<CartModel>& keyValueTable();
};

}  // namespace vomo
