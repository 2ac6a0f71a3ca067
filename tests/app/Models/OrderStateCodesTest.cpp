/*
 * Checks how OrderStateCodes turns the numeric codes of an order row into display texts and
 * decides whether receipt can be confirmed. Each order is built from a JSON row through the
 * key-value mapping, so the codes may arrive as numbers, texts or be missing. The list and detail
 * screens word the states differently, and codes are read as integers by the shared code helper.
 */
#include "app/Models/OrderStateCodes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Models/OrderModel.h"
#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using vomo::OrderModel;
using vomo::OrderStateCodes;

// Builds the order through the same key-value mapping the app uses, so the tests cover the raw
// values the model keeps.
OrderModel orderFrom(const json& row) {
    return platform::foundation::objectWithKeyValues<OrderModel>(row);
}

TEST(OrderStateCodesTest, TheListsStateText) {
    struct Case {
        json codes;
        const char* text;
    };
    // A missing code reads as 0. For basicState 0 and 4 the text comes from paymentState, so 4
    // with no payment reads as unpaid. basicState 1 changes its text only when auditState is 2.
    // Codes given as texts read the same as numbers, and any code outside the known ones gives an
    // empty text.
    const std::vector<Case> cases = {
        {json::object(), "未支付"},
        {{{"basicState", 0}, {"paymentState", 0}}, "未支付"},
        {{{"basicState", 0}, {"paymentState", 1}}, "已支付"},
        {{{"basicState", 0}, {"paymentState", 2}}, "部分支付"},
        {{{"basicState", 0}, {"paymentState", 3}}, "已退款"},
        {{{"basicState", 0}, {"paymentState", 4}}, ""},
        {{{"basicState", 4}, {"paymentState", 1}}, "已支付"},
        {{{"basicState", "4"}, {"paymentState", "2"}}, "部分支付"},
        {{{"basicState", 4}}, "未支付"},
        {{{"basicState", 1}}, "已完成"},
        {{{"basicState", 1}, {"auditState", 0}}, "已完成"},
        {{{"basicState", 1}, {"auditState", 1}}, "已完成"},
        {{{"basicState", 1}, {"auditState", 2}}, "售后失败"},
        {{{"basicState", "1"}, {"auditState", "2"}}, "售后失败"},
        {{{"basicState", 2}, {"paymentState", 1}}, "已取消"},
        {{{"basicState", 3}}, "售后中"},
        {{{"basicState", 5}}, "已售后"},
        {{{"basicState", 6}}, ""},
        {{{"basicState", -1}}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderStateCodes::listStateText(orderFrom(c.codes)), c.text) << c.codes.dump();
    }
}

TEST(OrderStateCodesTest, TheDetailsOwnWording) {
    struct Case {
        long long basicState;
        long long paymentState;
        const char* text;
    };
    // Unlike the list text, basicState 4 has one wording of its own whatever the paymentState.
    const std::vector<Case> cases = {
        {0, 0, "未支付"}, {0, 2, "部分支付"}, {1, 0, "已完成"}, {2, 0, "已取消"}, {3, 0, "售后中"},
        {4, 1, "处理中"}, {4, 0, "处理中"},   {5, 0, "已售后"}, {6, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderStateCodes::detailStateText(c.basicState, c.paymentState), c.text)
            << c.basicState << "/" << c.paymentState;
    }
}

TEST(OrderStateCodesTest, PaymentAndDeliveryTypeTexts) {
    // Only payment types 2, 3 and 4 have a text. The other codes, including 0 and 1, give an empty
    // text.
    const std::vector<std::pair<long long, const char*>> payment = {
        {0, ""}, {1, ""}, {2, "货到付款"}, {3, "到店支付"}, {4, "在线支付"}, {5, ""}};
    for (const auto& [code, text] : payment) {
        EXPECT_EQ(OrderStateCodes::paymentTypeText(code), text) << code;
    }
    // Delivery types 0 to 2 have texts, and any other code, negative ones included, gives an empty
    // text.
    const std::vector<std::pair<long long, const char*>> delivery = {
        {0, "商家配送"}, {1, "上门自提"}, {2, "快递"}, {3, ""}, {-1, ""}};
    for (const auto& [code, text] : delivery) {
        EXPECT_EQ(OrderStateCodes::deliveryTypeText(code), text) << code;
    }
}

TEST(OrderStateCodesTest, ReceiptCanBeConfirmedForExactlyOneCombination) {
    // basicState 4, deliveryState 2, paymentState 1, paymentType 4 with deliveryType 0 is the one
    // combination that allows confirming receipt.
    const json confirmable = {{"basicState", 4},
                              {"deliveryState", 2},
                              {"paymentState", 1},
                              {"paymentType", 4},
                              {"deliveryType", 0}};
    EXPECT_TRUE(OrderStateCodes::canConfirmReceipt(orderFrom(confirmable)));
    EXPECT_TRUE(OrderStateCodes::canConfirmReceipt(orderFrom({{"basicState", "4"},
                                                              {"deliveryState", "2"},
                                                              {"paymentState", "1"},
                                                              {"paymentType", "4"},
                                                              {"deliveryType", "0"}})));
    // Changing any single field, or setting one of the first four to null, must block the
    // confirmation.
    const std::vector<std::pair<const char*, json>> changes = {
        {"basicState", 0},         {"basicState", 1},        {"deliveryState", 1},
        {"deliveryState", 0},      {"paymentState", 0},      {"paymentState", 2},
        {"paymentType", 2},        {"paymentType", 3},       {"deliveryType", 1},
        {"deliveryType", 2},       {"basicState", nullptr},  {"deliveryState", nullptr},
        {"paymentState", nullptr}, {"paymentType", nullptr},
    };
    for (const auto& [key, value] : changes) {
        json codes = confirmable;
        codes[key] = value;
        EXPECT_FALSE(OrderStateCodes::canConfirmReceipt(orderFrom(codes))) << key << " = " << value.dump();
    }
    // A missing delivery type reads 0, the shop's own delivery.
    json noType = confirmable;
    noType.erase("deliveryType");
    EXPECT_TRUE(OrderStateCodes::canConfirmReceipt(orderFrom(noType)));
}

TEST(OrderStateCodesTest, CodesReadAsIntegersFromNumbersAndTexts) {
    // A code is read from the leading integer of a text, so "12abc" gives 12 and " 2" gives 2
    // after the leading space. A text without digits, null or a missing value gives 0, and 4.0
    // gives 4.
    const std::vector<std::pair<json, long long>> cases = {
        {4, 4}, {"4", 4}, {4.0, 4}, {"12abc", 12}, {"onlogin", 0}, {nullptr, 0}, {json(), 0}, {" 2", 2},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(OrderStateCodes::code(value), expected) << value.dump();
        // The same value passed through the model's basicState field must give the same integer,
        // so the field keeps the raw value for code to read.
        EXPECT_EQ(OrderStateCodes::code(orderFrom({{"basicState", value}}).basicState), expected)
            << value.dump();
    }
}

TEST(OrderStateCodesTest, AnOrderRowKeepsItsTextsAndIgnoresOtherKeys) {
    // A large number for orderNo becomes its digit text "20261201001" and 36.5 becomes "36.5".
    // Keys the row has no field for, such as "orderItems" and "id", leave no trace.
    const auto order = orderFrom({{"orderNo", 20261201001},
                                  {"feeTotal", 36.5},
                                  {"outletName", "国贸店"},
                                  {"outletTelephone", "010-1"},
                                  {"orderItems", json::array()},
                                  {"id", 3}});
    EXPECT_EQ(order.orderNo, "20261201001");
    EXPECT_EQ(order.feeTotal, "36.5");
    EXPECT_EQ(order.outletName, "国贸店");
    EXPECT_EQ(order.outletTelephone, "010-1");
    EXPECT_FALSE(order.basicState.has_value());
    EXPECT_FALSE(order.priceTotal.has_value());
}

}  // namespace
