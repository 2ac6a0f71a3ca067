/*
 * Builds the starting order-options dictionary and reads an options dictionary two ways: whether
 * the delivery choice is pick-up at the shop, and the text under any key, with an absent key read
 * as empty.
 */
#include "app/Checkout/OrderOptions.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

namespace vomo {

nlohmann::json OrderOptions::initial() {
    return {{"paymentType", ""},     {"postPayType", "4"},       {"postDeliverType", "0"},
            {"postServiceDate", ""}, {"serviceData", ""},        {"serviceTime", ""},
            {"selectInt", "0"},      {"distribution", "请选择"}, {"usePayType", ""}};
}

bool OrderOptions::isSelfPickUp(const nlohmann::json& options) {
    // The initial "请选择" does not match, so an order counts as pick-up only once that choice is
    // made.
    return platform::foundation::textEquals(platform::foundation::valueForKey(options, "distribution"),
                                            "上门自提");
}

std::string OrderOptions::text(const nlohmann::json& options, const char* key) {
    return platform::foundation::stringForKey(options, key).value_or("");
}

}  // namespace vomo
