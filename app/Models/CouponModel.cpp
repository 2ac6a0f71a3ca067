/*
 * Maps coupon replies onto CouponModel in two ways. keyValueTable, built once, pairs each reply
 * key with the field of the same name for the general mapping used by couponsFromRows.
 * couponFromApplyReply instead walks kApplyKeys and fills only the apply reply's fields, under
 * that reply's own key names. integerOf reduces an optional number to an integer for code
 * comparisons.
 */
#include "app/Models/CouponModel.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/foundation/Values.h"

namespace vomo {

namespace {

using platform::foundation::valueForKey;

/// The apply reply's keys, field by field: the one place that says which fields that record has.
struct ApplyKey {
    const char* key;
    // Every entry sets exactly one of the two members; the other stays null, and
    // couponFromApplyReply relies on this to choose the conversion.
    CouponModel::Text CouponModel::*text = nullptr;
    CouponModel::Number CouponModel::*number = nullptr;
};

// The key names here differ from the field names: "couponName" fills couponsName, "couponType"
// fills couponsType, and "couponNo" appears twice so that one key fills both couponsNo and
// couponNo.
const ApplyKey kApplyKeys[] = {
    {"couponName", &CouponModel::couponsName},
    {"couponNo", &CouponModel::couponsNo},
    {"couponNo", &CouponModel::couponNo},
    {"couponType", &CouponModel::couponsType},
    {"couponValue", nullptr, &CouponModel::couponValue},
    {"deliveryFee", nullptr, &CouponModel::deliveryFee},
    {"deliveryFeeTotal", nullptr, &CouponModel::deliveryFeeTotal},
    {"discountDeliveryFeeTotal", nullptr, &CouponModel::discountDeliveryFeeTotal},
    {"falg", nullptr, &CouponModel::falg},
    {"feeTotal", nullptr, &CouponModel::feeTotal},
};

}  // namespace

const platform::foundation::KeyValueTable<CouponModel>& CouponModel::keyValueTable() {
    using M = CouponModel;
    // A static local built on the first call. expand is not listed, so no reply key ever sets it.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("couponsName", &M::couponsName)
                                  .field("couponsNo", &M::couponsNo)
                                  .field("couponNo", &M::couponNo)
                                  .field("schemeNo", &M::schemeNo)
                                  .field("couponsType", &M::couponsType)
                                  .field("feeTotal", &M::feeTotal)
                                  .field("couponValue", &M::couponValue)
                                  .field("couponsState", &M::couponsState)
                                  .field("faceValue", &M::faceValue)
                                  .field("obtainState", &M::obtainState)
                                  .field("falg", &M::falg)
                                  .field("lowestConsume", &M::lowestConsume)
                                  .field("deliveryFee", &M::deliveryFee)
                                  .field("deliveryFeeTotal", &M::deliveryFeeTotal)
                                  .field("discountDeliveryFeeTotal", &M::discountDeliveryFeeTotal)
                                  .field("schemeCanUsed", &M::schemeCanUsed)
                                  .field("endTimeStr", &M::endTimeStr)
                                  .field("startTimeStr", &M::startTimeStr)
                                  .field("startTime", &M::startTime)
                                  .field("endTime", &M::endTime)
                                  .field("commoNames", &M::commoNames)
                                  .field("numOfFrendsShared", &M::numOfFrendsShared)
                                  .field("numOfCoupons", &M::numOfCoupons)
                                  .field("activityRules", &M::activityRules)
                                  .field("activityRulesStr", &M::activityRulesStr)
                                  .field("linkAddress", &M::linkAddress)
                                  .field("title", &M::title)
                                  .field("content", &M::content)
                                  .field("limitSingleShopId", &M::limitSingleShopId)
                                  .field("discountText", &M::discountText)
                                  .field("limitShopText", &M::limitShopText)
                                  .field("limitCategoryText", &M::limitCategoryText)
                                  .field("limitDateText", &M::limitDateText)
                                  .field("fetchState", &M::fetchState)
                                  .field("difference", &M::difference)
                                  .field("distributeNo", &M::distributeNo);
    return table;
}

CouponModel CouponModel::couponFromApplyReply(const nlohmann::json& obj) {
    CouponModel coupon;
    for (const auto& entry : kApplyKeys) {
        const nlohmann::json& value = valueForKey(obj, entry.key);
        // A missing or absent key leaves the field unset, not cleared.
        if (!platform::foundation::isPresent(value)) {
            continue;
        }
        if (entry.text != nullptr) {
            // The member pointer picks the conversion: text entries go through keyvalue::text, all
            // others through keyvalue::number.
            coupon.*entry.text = platform::foundation::keyvalue::text(value);
        } else {
            coupon.*entry.number = platform::foundation::keyvalue::number(value);
        }
    }
    return coupon;
}

std::vector<CouponModel> CouponModel::couponsFromRows(const nlohmann::json& rows) {
    return platform::foundation::objectArrayWithKeyValuesArray<CouponModel>(rows);
}

long long CouponModel::integerOf(const Number& value) {
    // An absent value counts as 0.
    if (!value) {
        return 0;
    }
    // The double is wrapped back into JSON so integerValue applies the same conversion it applies
    // to reply values.
    return platform::foundation::integerValue(nlohmann::json(*value));
}

}  // namespace vomo
