#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vomo {

/// What the goods screens (the goods detail, a shop's goods list, the shop home) show of a refused add to
/// the cart: "code" -6 (not enough stock) or -7 (over the purchase limit), read as a number, gets the alert
/// "温馨提示" with the reply's "msg" and one button "确定"; any other reply shows nothing here.
class AddToCartAlert {
  public:
    AddToCartAlert() = delete;

    static void alertTipWithResultDic(const nlohmann::json& reply);
};

}  // namespace vomo
