#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vomo::tools {

class Database;

/// The amounts of a mall order, worked out in this one place from its lines, its delivery, its coupon and
/// its promotion; and the order as the mall replies carry it.
class MallOrderAmounts {
  public:
    /// Delivery costs this much below `kFreeDeliveryFrom` of goods, for goods delivered to the address.
    static constexpr double kDeliveryFee = 8;
    static constexpr double kFreeDeliveryFrom = 99;

    double priceTotal = 0;
    double deliveryFeeTotal = 0;
    double couponsFee = 0;
    double privilegePrice = 0;
    double feeTotal = 0;
    std::int64_t productNum = 0;

    /// The amounts of order `orderNo` as it stands; `couponsNo` and `activityNo`, when given, in place of
    /// the order's own (to test a choice before keeping it).
    static MallOrderAmounts of(Database& db, std::int64_t orderNo, const std::string* couponsNo = nullptr,
                               const std::string* activityNo = nullptr);
    /// Works the amounts out again and keeps the fees with the order's delivery choices.
    static MallOrderAmounts update(Database& db, std::int64_t orderNo);
    /// The order as the replies carry it (`orderData`, the `pageFinde` entries): its numbers, amounts,
    /// seller, choices, address, invoice, lines (`orderItems` and `productList`) and promotion.
    static nlohmann::json orderData(Database& db, std::int64_t orderNo);
    /// Money as the mall writes it: "126.00".
    static std::string money(double yuan);
};

}  // namespace vomo::tools
