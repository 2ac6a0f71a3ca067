/*
 * Checks that one after-sale list entry, parsed through objectWithKeyValues, fills a
 * RefundOrderModel. Text fields are copied as given, numeric text such as "2", "3" and "5" becomes
 * numbers, and keys the model does not declare are dropped.
 */
#include "app/Order/RefundOrderModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

TEST(RefundOrderModelTest, FillsTheCaseAndTheOrdersOwnFieldsFromOneListEntry) {
    const auto entry = nlohmann::json::parse(R"({
        "orderNo": "SO8", "outletName": "青禾便利店", "aftersaleNo": "AS3", "applyTime": "2026-05-20 10:00:00",
        "aftersaleState": "1", "problemName": "不想要了", "problemDescribe": "坏了", "appliDescribe": "0",
        "auditState": "2", "problemType": "3", "refundAmount": 17.5, "couponsFee": "5", "deliveryFeeTotal": 6,
        "discountDeliveryFeeTotal": 1.5, "aftersaleCommodities": [{"prodName": "芒果", "quantity": 2}],
        "unknown": "ignored"})");
    const auto model = platform::foundation::objectWithKeyValues<vomo::RefundOrderModel>(entry);
    EXPECT_EQ(model.orderNo, "SO8");
    EXPECT_EQ(model.outletName, "青禾便利店");
    EXPECT_EQ(model.aftersaleNo, "AS3");
    EXPECT_EQ(model.applyTime, "2026-05-20 10:00:00");
    EXPECT_EQ(model.aftersaleState, "1");
    EXPECT_EQ(model.problemName, "不想要了");
    EXPECT_EQ(model.problemDescribe, "坏了");
    EXPECT_EQ(model.appliDescribe, "0");
    EXPECT_EQ(model.auditState, 2);
    // Viewed as the base OrderModel, auditState stays empty, so the parsed 2 lands only in the
    // refund model's own field of the same name.
    EXPECT_FALSE(static_cast<const vomo::OrderModel&>(model).auditState.has_value())
        << "the case's own field takes the value";
    EXPECT_EQ(model.problemType, 3);
    EXPECT_EQ(model.refundAmount, 17.5);
    EXPECT_EQ(model.couponsFee, 5);
    EXPECT_EQ(model.deliveryFeeTotal, 6);
    EXPECT_EQ(model.discountDeliveryFeeTotal, 1.5);
    // The commodity list is kept as raw JSON and equals the entry's array.
    EXPECT_EQ(model.aftersaleCommodities, entry["aftersaleCommodities"]);
    // Fields absent from the entry stay unset rather than taking a default.
    EXPECT_FALSE(model.picPath.has_value());
    EXPECT_FALSE(model.quantity.has_value());
}

}  // namespace
