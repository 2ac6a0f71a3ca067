#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vomo {

/// The order options dictionary of a pending order: its payment type, delivery type or service date and
/// slot, as texts under fixed keys ("paymentType", "postPayType", "postDeliverType", "postServiceDate",
/// "serviceData", "serviceTime", "selectInt", "distribution", "usePayType"), plus what the delivery-type
/// save answered ("obj", "feeTotal", "deliveryFeeTotal", "discountDeliveryFeeTotal"). The order
/// confirmation keeps it; the option picker edits it in place.
class OrderOptions {
  public:
    OrderOptions() = delete;

    /// The options of an order just opened: pay type "4", delivery type "0", nothing chosen ("请选择").
    static nlohmann::json initial();
    /// Whether the goods are picked up at the shop: "distribution" is "上门自提".
    static bool isSelfPickUp(const nlohmann::json& options);
    /// The text under `key`, empty when absent.
    static std::string text(const nlohmann::json& options, const char* key);
};

}  // namespace vomo
