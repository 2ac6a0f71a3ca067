/*
 * Checks how one merchant reply dictionary maps onto MerchantModel. The reply's "id" fills Mid and
 * "description" fills desc. Numbers and texts are converted to the field types. The opening-times
 * key gives a nested record only when its value is a dictionary, while the raw list of periods is
 * kept as JSON.
 */
#include "app/Models/MerchantModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace {

using nlohmann::json;
using platform::foundation::objectWithKeyValues;
using vomo::MerchantModel;

TEST(MerchantModelTest, RenamedKeysAndConversions) {
    const json reply = {
        {"id", "88"},
        {"description", "x"},
        {"outletId", 12},
        {"Mid", "no"},
        {"outletName", "青禾超市"},
        {"sendPrice", "29.5"},
        {"latitude", 20.030119},
        {"longitude", "110.341239"},
        {"isLifeService", 0},
        {"xnSettingId", "kf_1"},
    };
    const auto m = objectWithKeyValues<MerchantModel>(reply);
    // Mid comes from "id", so the reply's own "Mid" value "no" is not used.
    EXPECT_EQ(m.Mid, "88");
    EXPECT_EQ(m.desc, "x");
    // The number 12 is stored as its text, and the latitude number 20.030119 likewise becomes
    // "20.030119".
    EXPECT_EQ(m.outletId, "12");
    EXPECT_EQ(m.outletName, "青禾超市");
    // The text "29.5" is read into a double.
    EXPECT_EQ(m.sendPrice, 29.5);
    EXPECT_EQ(m.latitude, "20.030119");
    EXPECT_EQ(m.longitude, "110.341239");
    // The integer 0 reads as false.
    EXPECT_FALSE(m.isLifeService);
    EXPECT_EQ(m.xnSettingId, "kf_1");
    EXPECT_FALSE(m.telephone.has_value());
}

TEST(MerchantModelTest, OpeningTimesNestedRecordAndRawList) {
    const json periods = json::array(
        {{{"timeStart", "08:00"}, {"timeOver", "12:00"}}, {{"timeStart", "14:00"}, {"timeOver", "22:00"}}});
    const auto m = objectWithKeyValues<MerchantModel>(
        {{"businessTimes", {{"timeStart", "08:00"}, {"timeOver", "22:00"}}}, {"businessTimesArr", periods}});
    ASSERT_TRUE(m.businessTimes.has_value());
    EXPECT_EQ(m.businessTimes->timeStart, "08:00");
    EXPECT_EQ(m.businessTimes->timeOver, "22:00");
    // The raw list is kept as the same JSON value, not converted into records.
    EXPECT_EQ(m.businessTimesArr, periods);
}

TEST(MerchantModelTest, OpeningTimesThatAreNotADictionaryGiveNoRecord) {
    // A text, an array or null all leave the nested record absent.
    for (const json& value : {json("08:00"), json::array({"08:00"}), json(nullptr)}) {
        EXPECT_FALSE(objectWithKeyValues<MerchantModel>({{"businessTimes", value}}).businessTimes.has_value())
            << value;
    }
}

}  // namespace
