#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"

namespace vomo {

/// One coupon of the member's mall coupon list. Every field holds the reply's value as sent.
class QKB2CCouponModel {
  public:
    /// From "couponsName": the reply's "couponName" only reaches the log.
    MallField couponTitle;
    MallField faceValue;
    /// From "couponsNo".
    MallField couponNum;
    MallField couponsType;
    MallField couponsState;
    MallField obtainState;
    MallField startTime;
    MallField endTime;
    MallField delState;
    MallField feeTotal;
    MallField priceTotal;
    /// From "couponsFee".
    MallField couponFee;
    MallField lowestConsume;
    MallField totalDiscountFee;
    MallField scoreTotal;
    /// Not in the reply: the user of the record sets it.
    MallField deliveryFeeTotal;

    /// Reads the coupon's keys; a missing key leaves its field empty. Never fails.
    static QKB2CCouponModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CCouponModel couponNum=… couponTitle=… faceValue=…>".
    std::string description() const;
};

}  // namespace vomo
