#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One coupon of the local-delivery back end, wherever a screen meets one: a coupon the shopper holds, one
/// a nearby shop hands out, the share-coupon information of the recommend page, the coupons offered for an
/// order and the coupon applied to it. A plain value holder; every field is absent until the reply (or a
/// caller) sets it. The mapping fills each field from the reply key of its own name ("id" is kept by
/// none); texts stay texts (a number arriving there becomes its decimal text) and numbers stay numbers (a
/// numeric text becomes that number); JSON null reads as absent. Each screen keeps its records in its own
/// list for as long as it lives.
class CouponModel {
  public:
    using Text = std::optional<std::string>;
    using Number = std::optional<double>;

    Text couponsName;
    Text couponsNo;
    /// Second copy of the coupon number, filled from the apply reply and sent with the order commit.
    Text couponNo;
    Text schemeNo;
    Text couponsType;
    Number feeTotal;
    Number couponValue;
    /// 0 not used yet (also when absent), 1 used, 2 expired, 4 in use.
    Number couponsState;
    Number faceValue;
    Number obtainState;
    /// Flag of the apply reply; the back end spells it so.
    Number falg;
    Number lowestConsume;
    Number deliveryFee;
    Number deliveryFeeTotal;
    Number discountDeliveryFeeTotal;
    /// "0" when no coupon of the scheme is left to claim.
    Text schemeCanUsed;
    Text endTimeStr;
    Text startTimeStr;
    Text startTime;
    Text endTime;
    Text commoNames;
    Text numOfFrendsShared;
    Text numOfCoupons;
    std::vector<std::string> activityRules;
    Text activityRulesStr;
    Text linkAddress;
    Text title;
    Text content;
    Text limitSingleShopId;
    Text discountText;
    Text limitShopText;
    Text limitCategoryText;
    Text limitDateText;
    /// Claim state of a nearby coupon: 1 the shopper holds it, 0 not.
    Number fetchState;
    /// Where "go use" leads when the coupon is not tied to one shop: 1 the home tab, 2 the accepting shops.
    Number difference;
    Text distributeNo;
    /// Client side only: whether the row's detail area is open. Never read from a reply.
    bool expand = false;

    static const platform::foundation::KeyValueTable<CouponModel>& keyValueTable();

    /// The coupon the order coupon picker hands to the order confirmation, built from the "obj" of the
    /// apply reply. Only the fields that reply carries are set; `couponsNo` and `couponNo` both come from
    /// "couponNo".
    static CouponModel couponFromApplyReply(const nlohmann::json& obj);
    /// One record per dictionary of a reply list, in order; anything but a list gives none.
    static std::vector<CouponModel> couponsFromRows(const nlohmann::json& rows);

    /// A number field as the screens read codes: its integer part, 0 when absent.
    static long long integerOf(const Number& value);
};

}  // namespace vomo
