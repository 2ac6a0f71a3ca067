/*
 * Checks how CouponModel records are built from back-end replies. objectWithKeyValues maps one
 * reply dictionary, couponsFromRows maps a list of rows, and couponFromApplyReply reads a
 * different, singular-named set of keys. Text fields take strings or numbers and keep numbers as
 * their text, and number fields take numbers or numeric strings. A null value leaves a field
 * absent. expectAllAbsent is the shared check: each test first clears the fields it expects to be
 * set, then confirms nothing else was filled. The expand flag belongs to the client and is never
 * read from a reply.
 */
#include "app/Models/CouponModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::CouponModel;

/// Every field absent, as a nil or empty reply leaves it.
void expectAllAbsent(const CouponModel& c) {
    // This list points at every optional text field. A field added to the record but not listed
    // here would go unchecked if a mapping filled it by mistake.
    for (const auto* text :
         {&c.couponsName,       &c.couponsNo,         &c.couponNo,     &c.schemeNo,
          &c.couponsType,       &c.schemeCanUsed,     &c.endTimeStr,   &c.startTimeStr,
          &c.startTime,         &c.endTime,           &c.commoNames,   &c.numOfFrendsShared,
          &c.numOfCoupons,      &c.activityRulesStr,  &c.linkAddress,  &c.title,
          &c.content,           &c.limitSingleShopId, &c.discountText, &c.limitShopText,
          &c.limitCategoryText, &c.limitDateText,     &c.distributeNo}) {
        // gtest streams the message only when the expectation fails, which is when the optional
        // holds a value. So this dereference never touches an empty optional.
        EXPECT_FALSE(text->has_value()) << **text;
    }
    for (const auto* number : {&c.feeTotal, &c.couponValue, &c.couponsState, &c.faceValue, &c.obtainState,
                               &c.falg, &c.lowestConsume, &c.deliveryFee, &c.deliveryFeeTotal,
                               &c.discountDeliveryFeeTotal, &c.fetchState, &c.difference}) {
        EXPECT_FALSE(number->has_value()) << **number;
    }
    // activityRules is a plain list, so "absent" means empty. expand is a plain bool, so "absent"
    // means false.
    EXPECT_TRUE(c.activityRules.empty());
    EXPECT_FALSE(c.expand);
}

TEST(CouponModelTest, EmptyOrNonDictionaryRepliesGiveARecordWithEveryFieldAbsent) {
    // The replies are null, an empty object, an array, a bare string, and an object holding only
    // keys the record does not map. Each must give an all-absent record, which shows that a
    // reply's id and expand are never read.
    for (const json& reply : {json(), json::object(), json::array({1}), json("couponsName"),
                              json{{"id", 7}, {"expand", true}, {"unknown", "x"}}}) {
        SCOPED_TRACE(reply.dump());
        expectAllAbsent(objectWithKeyValues<CouponModel>(reply));
    }
}

TEST(CouponModelTest, TextFieldsKeepTexts) {
    struct Case {
        const char* key;
        // A pointer to member lets one table drive checks on any text field.
        CouponModel::Text CouponModel::*field;
        json value;
        CouponModel::Text expected;
    };
    // Numbers are kept as their text, so 0 becomes "0" and 12.5 becomes "12.5". An empty string
    // stays present but empty, which is not the same as null: null leaves the field absent.
    const std::vector<Case> cases = {
        {"couponsName", &CouponModel::couponsName, "满50减5", "满50减5"},
        {"schemeCanUsed", &CouponModel::schemeCanUsed, 0, "0"},
        {"couponsNo", &CouponModel::couponsNo, 20170001, "20170001"},
        {"limitSingleShopId", &CouponModel::limitSingleShopId, 12.5, "12.5"},
        {"startTimeStr", &CouponModel::startTimeStr, "", ""},
        {"schemeCanUsed", &CouponModel::schemeCanUsed, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        EXPECT_EQ(objectWithKeyValues<CouponModel>(json{{c.key, c.value}}).*c.field, c.expected);
    }
}

TEST(CouponModelTest, NumberFieldsKeepNumbers) {
    struct Case {
        const char* key;
        CouponModel::Number CouponModel::*field;
        json value;
        CouponModel::Number expected;
    };
    // Numeric strings are parsed, so "12.50" gives 12.5 and "2" gives 2.0. In 131072.01 a float
    // step is 2^-6, too coarse to hold .01, so exact equality shows the value is kept as a double.
    const std::vector<Case> cases = {
        {"faceValue", &CouponModel::faceValue, 5, 5.0},
        {"faceValue", &CouponModel::faceValue, "12.50", 12.5},
        {"couponsState", &CouponModel::couponsState, "2", 2.0},
        {"fetchState", &CouponModel::fetchState, 1, 1.0},
        {"feeTotal", &CouponModel::feeTotal, 131072.01, 131072.01},
        {"faceValue", &CouponModel::faceValue, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        EXPECT_EQ(objectWithKeyValues<CouponModel>(json{{c.key, c.value}}).*c.field, c.expected);
    }
}

// The id is not mapped. After mapping, the record is written back out and every value is scanned
// for 99, which would reveal any field that took the id.
TEST(CouponModelTest, ARowFillsEachFieldFromItsOwnKeyAndDropsTheId) {
    const json row = {
        {"id", 99},
        {"couponsName", "全场通用券"},
        {"couponsNo", "C1001"},
        {"couponNo", "C1001-b"},
        {"schemeNo", "S7"},
        {"couponsType", "dc"},
        {"couponsState", 1},
        {"faceValue", 10},
        {"falg", 1},
        {"startTime", "2026-01-01"},
        {"endTime", "2027-12-31"},
        {"activityRules", {"邀请好友", "好友下单"}},
        {"limitShopText", "全部门店"},
        {"limitCategoryText", "全部品类"},
        {"fetchState", "0"},
        {"difference", 2},
        {"distributeNo", "D5"},
        {"expand", true},
    };
    const auto c = objectWithKeyValues<CouponModel>(row);
    EXPECT_EQ(c.couponsName, "全场通用券");
    EXPECT_EQ(c.couponsNo, "C1001");
    EXPECT_EQ(c.couponNo, "C1001-b");
    EXPECT_EQ(c.schemeNo, "S7");
    EXPECT_EQ(c.couponsType, "dc");
    EXPECT_EQ(c.couponsState, 1.0);
    EXPECT_EQ(c.faceValue, 10.0);
    EXPECT_EQ(c.falg, 1.0);
    EXPECT_EQ(c.startTime, "2026-01-01");
    EXPECT_EQ(c.endTime, "2027-12-31");
    EXPECT_EQ(c.activityRules, (std::vector<std::string>{"邀请好友", "好友下单"}));
    EXPECT_EQ(c.limitShopText, "全部门店");
    EXPECT_EQ(c.limitCategoryText, "全部品类");
    EXPECT_EQ(c.fetchState, 0.0);
    EXPECT_EQ(c.difference, 2.0);
    EXPECT_EQ(c.distributeNo, "D5");
    EXPECT_FALSE(c.expand) << "the open state is the client's own, never the reply's";
    // No field holds the reply's "id".
    json written;
    // keyValuesInto writes every mapped field under its reply key, so the scan also covers fields
    // the checks above do not name.
    platform::foundation::keyValuesInto(c, written);
    for (const auto& [key, value] : written.items()) {
        EXPECT_NE(value, json(99)) << key;
    }
}

TEST(CouponModelTest, ListsMapInOrderAndEveryMappingStartsClosed) {
    // The middle element is a bare string, not a dictionary, and couponsFromRows skips it. Three
    // elements therefore give two records in their original order, and the second row's expand of
    // 1 is ignored.
    const json rows = json::array({{{"couponsNo", "A"}}, "skipped", {{"couponsNo", "B"}, {"expand", 1}}});
    auto coupons = CouponModel::couponsFromRows(rows);
    ASSERT_EQ(coupons.size(), 2u);
    EXPECT_EQ(coupons[0].couponsNo, "A");
    EXPECT_EQ(coupons[1].couponsNo, "B");
    // Editing a returned record must not carry over into a later mapping of the same rows.
    coupons[0].expand = true;
    // Reloading the list from the back end gives closed rows again.
    for (const auto& again : CouponModel::couponsFromRows(rows)) {
        EXPECT_FALSE(again.expand);
    }
    // Input that is not an array, whether an object or null, gives an empty list.
    EXPECT_TRUE(CouponModel::couponsFromRows(json::object()).empty());
    EXPECT_TRUE(CouponModel::couponsFromRows(json()).empty());
}

TEST(CouponModelTest, TheApplyReplySetsOnlyItsOwnFieldsWithBothNumbersFromCouponNo) {
    // The singular keys couponName and couponType fill couponsName and couponsType. couponValue
    // arrives as the string "10" and becomes 10.0.
    const json obj = {
        {"couponName", "满100减10"},
        {"couponNo", "C2002"},
        {"couponType", "dc"},
        {"couponValue", "10"},
        {"deliveryFee", 5},
        {"deliveryFeeTotal", 8},
        {"discountDeliveryFeeTotal", 3},
        {"falg", 1},
        {"feeTotal", 95.5},
        // Keys of the list rows: the apply record takes none of them.
        {"couponsNo", "WRONG"},
        {"couponsName", "WRONG"},
        {"faceValue", 10},
        {"schemeNo", "S1"},
        {"couponsState", 0},
        {"startTime", "2026-01-01"},
    };
    CouponModel c = CouponModel::couponFromApplyReply(obj);
    EXPECT_EQ(c.couponsName, "满100减10");
    EXPECT_EQ(c.couponsNo, "C2002");
    EXPECT_EQ(c.couponNo, "C2002");
    EXPECT_EQ(c.couponsType, "dc");
    EXPECT_EQ(c.couponValue, 10.0);
    EXPECT_EQ(c.deliveryFee, 5.0);
    EXPECT_EQ(c.deliveryFeeTotal, 8.0);
    EXPECT_EQ(c.discountDeliveryFeeTotal, 3.0);
    EXPECT_EQ(c.falg, 1.0);
    EXPECT_EQ(c.feeTotal, 95.5);
    // Clear the apply column; what is left must be an empty record.
    c.couponsName.reset();
    c.couponsNo.reset();
    c.couponNo.reset();
    c.couponsType.reset();
    c.couponValue.reset();
    c.deliveryFee.reset();
    c.deliveryFeeTotal.reset();
    c.discountDeliveryFeeTotal.reset();
    c.falg.reset();
    c.feeTotal.reset();
    expectAllAbsent(c);

    // A numeric couponNo of 31 fills both couponsNo and couponNo with "31". A null feeTotal leaves
    // that field absent, and a null reply gives an all-absent record.
    const CouponModel partial =
        CouponModel::couponFromApplyReply(json{{"couponNo", 31}, {"feeTotal", nullptr}});
    EXPECT_EQ(partial.couponsNo, "31");
    EXPECT_EQ(partial.couponNo, "31");
    EXPECT_FALSE(partial.feeTotal.has_value());
    expectAllAbsent(CouponModel::couponFromApplyReply(json()));
}

// integerOf reads an absent value as 0 and keeps -1 negative. It drops the fraction of 1.9 to give
// 1.
TEST(CouponModelTest, CodesReadAsIntegersWithAbsentAsZero) {
    const std::vector<std::pair<std::optional<double>, long long>> cases = {
        {std::nullopt, 0}, {0.0, 0}, {1.0, 1}, {2.0, 2}, {4.0, 4}, {1.9, 1}, {-1.0, -1},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(CouponModel::integerOf(value), expected);
    }
}

}  // namespace
