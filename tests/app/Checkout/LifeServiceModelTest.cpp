/*
 * Checks how LifeServiceModel::setOptionsFromOrder turns an order reply into option lists. The
 * outletInfo flag decides the shop's kind. An ordinary shop rebuilds pay and delivery types, and a
 * life-service shop rebuilds pay types and service dates with their time slots. The list belonging
 * to the other kind is left as it was. Every record copies its group's title.
 */
#include "app/Checkout/LifeServiceModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using vomo::LifeServiceModel;

// Mixes a string payType with a numeric one, so the parse is seen to turn both into text.
const json kOrdinaryOrder = {
    {"outletInfo", {{"outletId", "10"}, {"isLifeService", false}}},
    {"supportPayType",
     {{"title", "支付方式"},
      {"data", {{{"payText", "在线支付"}, {"payType", "4"}}, {{"payText", "货到付款"}, {"payType", 2}}}}}},
    {"supportDeliverType",
     {{"title", "配送方式"},
      {"data",
       {{{"deliverType", "0"}, {"deliverText", "商家配送"}, {"usePayType", "4,2"}},
        {{"deliverType", "1"}, {"deliverText", "上门自提"}, {"usePayType", "4"}}}}}},
};

// Here isLifeService is the string "1" rather than a bool. The service data also holds a bare
// string between two dates, which the parse must skip.
const json kLifeServiceOrder = {
    {"outletInfo", {{"outletId", "20"}, {"isLifeService", "1"}}},
    {"supportPayType", {{"title", "支付方式"}, {"data", {{{"payText", "在线支付"}, {"payType", "4"}}}}}},
    {"supportServiceTime",
     {{"title", "服务时间"},
      {"data",
       {{{"serviceDate", "2026-05-01"},
         {"serviceDateText", "5月1日"},
         {"serviceTimeItem",
          {{{"serviceStartTime", "09:00"}, {"serviceEndTime", "11:00"}, {"serviceTimeText", "09:00-11:00"}},
           {{"serviceStartTime", "14:00"},
            {"serviceEndTime", "16:00"},
            {"serviceTimeText", "14:00-16:00"}}}}},
        "not a date",
        {{"serviceDate", "2026-05-02"}, {"serviceDateText", "5月2日"}}}}}},
};

TEST(LifeServiceModelTest, AnOrdinaryOrderOffersPayAndDeliveryTypesWithTheirGroupTitles) {
    LifeServiceModel options;
    options.setOptionsFromOrder(kOrdinaryOrder);
    EXPECT_FALSE(options.isLifeService);
    ASSERT_EQ(options.supportPayTypeArr.size(), 2u);
    EXPECT_EQ(options.supportPayTypeArr[0]->payText, "在线支付");
    // The numeric payType 2 comes back as the text "2".
    EXPECT_EQ(options.supportPayTypeArr[1]->payType, "2");
    EXPECT_EQ(options.supportPayTypeArr[1]->title, "支付方式");
    ASSERT_EQ(options.supportDeliverTypeArr.size(), 2u);
    EXPECT_EQ(options.supportDeliverTypeArr[0]->usePayType, "4,2");
    EXPECT_EQ(options.supportDeliverTypeArr[1]->deliverText, "上门自提");
    EXPECT_EQ(options.supportDeliverTypeArr[1]->title, "配送方式");
    EXPECT_TRUE(options.supportServiceTimeArr.empty());
}

TEST(LifeServiceModelTest, ALifeServiceOrderOffersDatesWithTheirSlots) {
    LifeServiceModel options;
    options.setOptionsFromOrder(kLifeServiceOrder);
    EXPECT_TRUE(options.isLifeService);
    ASSERT_EQ(options.supportServiceTimeArr.size(), 2u);
    const auto& first = *options.supportServiceTimeArr[0];
    EXPECT_EQ(first.serviceDate, "2026-05-01");
    EXPECT_EQ(first.title, "服务时间");
    // selectInt counts kept records only. The second date sits at index 2 of the reply's data,
    // after the skipped string, yet it gets 1.
    EXPECT_EQ(first.selectInt, 0);
    ASSERT_EQ(first.serviceTimeItemArr.size(), 2u);
    EXPECT_EQ(first.serviceTimeItemArr[1]->serviceTimeText, "14:00-16:00");
    EXPECT_EQ(first.serviceTimeItemArr[0]->serviceStartTime, "09:00");
    const auto& second = *options.supportServiceTimeArr[1];
    EXPECT_EQ(second.serviceDateText, "5月2日");
    EXPECT_EQ(second.selectInt, 1) << "its own place in the list";
    EXPECT_TRUE(second.serviceTimeItemArr.empty()) << "a date without slots gets none";
    ASSERT_EQ(options.supportPayTypeArr.size(), 1u);
    // This reply has no delivery group, and the list was empty to begin with.
    EXPECT_TRUE(options.supportDeliverTypeArr.empty());
}

TEST(LifeServiceModelTest, RebuildingReplacesTheShopsOwnKindAndKeepsTheOther) {
    LifeServiceModel options;
    options.setOptionsFromOrder(kOrdinaryOrder);
    // Copies the shared pointers, so later checks can tell whether the same record objects are
    // still held.
    const auto deliveryTypes = options.supportDeliverTypeArr;
    options.setOptionsFromOrder(kLifeServiceOrder);
    // A life-service rebuild leaves delivery types alone, while pay types are rebuilt from this
    // reply's single entry.
    EXPECT_EQ(options.supportDeliverTypeArr, deliveryTypes) << "the ordinary shop's list stays as it was";
    EXPECT_EQ(options.supportServiceTimeArr.size(), 2u);
    EXPECT_EQ(options.supportPayTypeArr.size(), 1u);

    const auto dates = options.supportServiceTimeArr;
    options.setOptionsFromOrder(kOrdinaryOrder);
    EXPECT_FALSE(options.isLifeService);
    EXPECT_EQ(options.supportServiceTimeArr, dates);
    ASSERT_EQ(options.supportDeliverTypeArr.size(), 2u);
    // The length matches but the pointers differ: the ordinary rebuild makes fresh records rather
    // than reusing the old ones.
    EXPECT_NE(options.supportDeliverTypeArr, deliveryTypes) << "new records replace the old ones";
    EXPECT_EQ(options.supportPayTypeArr.size(), 2u);

    // An order reply without the groups empties the lists it rebuilds.
    options.setOptionsFromOrder(json{{"outletInfo", {{"isLifeService", false}}}});
    EXPECT_TRUE(options.supportPayTypeArr.empty());
    EXPECT_TRUE(options.supportDeliverTypeArr.empty());
    // Service dates are not among the lists an ordinary reply rebuilds, so the earlier ones
    // survive an empty reply.
    EXPECT_EQ(options.supportServiceTimeArr, dates);
}

}  // namespace
