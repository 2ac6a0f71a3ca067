/*
 * Checks that a JSON array of opening periods becomes MerchantDetailModel records: each dictionary
 * entry gives one record with optional start and end times, and any entry that is not a
 * dictionary, such as "09:00", is dropped.
 */
#include "app/Models/MerchantDetailModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
using platform::foundation::objectArrayWithKeyValuesArray;
using vomo::MerchantDetailModel;

TEST(MerchantDetailModelTest, PeriodsOfTheOpeningTimesList) {
    const auto periods = objectArrayWithKeyValuesArray<MerchantDetailModel>(
        json::array({{{"timeStart", "08:30"}, {"timeOver", "12:00"}}, {{"timeStart", "14:00"}}, "09:00"}));
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[0].timeStart, "08:30");
    EXPECT_EQ(periods[0].timeOver, "12:00");
    EXPECT_EQ(periods[1].timeStart, "14:00");
    EXPECT_FALSE(periods[1].timeOver.has_value());
}

}  // namespace
