#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vomo {

/// The money texts of the cart, checkout and order screens. Amounts are the back end's; these only write
/// them, always from double-precision values, so large amounts keep their cents.
class MoneyText {
  public:
    /// A unit price or total in a list: "¥12.50元".
    static std::string listAmount(double amount);
    /// A bare amount: "¥12.50".
    static std::string amount(double amount);
    /// The amount to pay of the checkout bar: "应付金额:¥12.50元".
    static std::string payable(double amount);
    /// A delivery fee from two reply amounts: "+¥" and the exact decimal difference `fee - discount` in
    /// plain form ("+¥5", "+¥2.5"); a missing amount counts as 0.
    static std::string deliveryFee(const nlohmann::json& fee, const nlohmann::json& discount);
};

}  // namespace vomo
