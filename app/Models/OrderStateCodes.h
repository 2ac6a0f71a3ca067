#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace vomo {

class OrderModel;

/// The order codes the back end sends (`basicState`, `paymentState`, `paymentType`, `deliveryType`,
/// `deliveryState`, `auditState`) and what the screens make of them: texts and the receipt rule. Pure
/// functions; an empty text means the code has none.
class OrderStateCodes {
  public:
    OrderStateCodes() = delete;

    /// A code as the screens read it: a number, or the leading digits of a text; missing reads 0.
    static long long code(const std::optional<double>& value);
    static long long code(const nlohmann::json& value);

    /// The order list's state text: basicState 0 and 4 by the payment state, 1 "已完成" ("售后失败" when
    /// auditState is 2), 2 "已取消", 3 "售后中", 5 "已售后", any other none.
    static std::string listStateText(long long basicState, long long paymentState, long long auditState);
    static std::string listStateText(const OrderModel& order);
    /// The order detail's state text: as the list's, but 1 is always "已完成" and 4 "处理中".
    static std::string detailStateText(long long basicState, long long paymentState);
    /// "未支付", "已支付", "部分支付", "已退款" for 0 to 3, none otherwise.
    static std::string paymentStateText(long long paymentState);
    /// "货到付款", "到店支付", "在线支付" for 2 to 4, none otherwise.
    static std::string paymentTypeText(long long paymentType);
    /// "商家配送", "上门自提", "快递" for 0 to 2, none otherwise.
    static std::string deliveryTypeText(long long deliveryType);

    /// Whether the shopper may confirm receipt: an order in progress (basicState 4), delivered (deliveryState
    /// 2), paid (paymentState 1) online (paymentType 4) and delivered by the shop (deliveryType 0).
    static bool canConfirmReceipt(long long basicState, long long deliveryState, long long paymentState,
                                  long long paymentType, long long deliveryType);
    static bool canConfirmReceipt(const OrderModel& order);
};

}  // namespace vomo
