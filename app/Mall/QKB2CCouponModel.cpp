#include "app/Mall/QKB2CCouponModel.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.h"

namespace vomo {

QKB2CCouponModel QKB2CCouponModel::initWithAttributes(const nlohmann::json& attributes) {
    auto read = [&attributes](std::string_view key) { return MallField::forKey(attributes, key); };
    // The back end once named the title "couponName"; the record keeps to "couponsName" and only logs the
    // other, so that a reply still using it shows up in the log.
    platform::foundation::logLine("CouponModel->initWithAttributes->couponName :" +
                                  read("couponName").description());
    QKB2CCouponModel coupon;
    coupon.couponTitle = read("couponsName");
    coupon.faceValue = read("faceValue");
    coupon.couponNum = read("couponsNo");
    coupon.couponsType = read("couponsType");
    coupon.couponsState = read("couponsState");
    coupon.delState = read("delState");
    coupon.obtainState = read("obtainState");
    coupon.startTime = read("startTime");
    coupon.endTime = read("endTime");
    coupon.lowestConsume = read("lowestConsume");
    coupon.feeTotal = read("feeTotal");
    coupon.couponFee = read("couponsFee");
    coupon.priceTotal = read("priceTotal");
    coupon.totalDiscountFee = read("totalDiscountFee");
    coupon.scoreTotal = read("scoreTotal");
    return coupon;
}

std::string QKB2CCouponModel::description() const {
    return "<QKB2CCouponModel couponNum=" + couponNum.description() +
           " couponTitle=" + couponTitle.description() + " faceValue=" + faceValue.description() + ">";
}

}  // namespace vomo
