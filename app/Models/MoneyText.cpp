/*
 * Formats money amounts as display texts. The three writers share one two-decimal rendering and
 * differ only in their prefix and suffix. The delivery fee instead uses the decimal difference of
 * two reply values.
 */
#include "app/Models/MoneyText.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/foundation/NumberText.h"

namespace vomo {

namespace {

std::string twoDecimals(double amount) {
    char buffer[64];
    // "%.2f" rounds to two places, so 12.5 becomes "12.50" and 3.456 becomes "3.46".
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

}  // namespace

std::string MoneyText::listAmount(double amount) {
    return "¥" + twoDecimals(amount) + "元";
}

std::string MoneyText::amount(double amount) {
    return "¥" + twoDecimals(amount);
}

std::string MoneyText::payable(double amount) {
    return "应付金额:¥" + twoDecimals(amount) + "元";
}

std::string MoneyText::deliveryFee(const nlohmann::json& fee, const nlohmann::json& discount) {
    return "+¥" + platform::foundation::decimalDifference(fee, discount);
}

}  // namespace vomo
