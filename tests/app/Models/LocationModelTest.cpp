#include "app/Models/LocationModel.h"

#include <gtest/gtest.h>

namespace {

using vomo::LocationModel;

// A saved address as the address list reply fills it, every field set.
LocationModel savedAddress() {
    LocationModel m;
    m.province = "海南省";
    m.provinceCode = "460000";
    m.city = "海口市";
    m.cityCode = "460100";
    m.address = "滨海大道 88 号";
    m.addressNo = "A1001";
    m.cellphone = "13800000000";
    m.cityName = "海口";
    m.district = "龙华区";
    m.districtName = "龙华";
    m.streetName = "滨海大道";
    m.isdefault = "1";
    m.memberNo = "M77";
    m.provinceName = "海南";
    m.realName = "林青";
    m.addressName = "万绿园";
    m.name = "万绿园东门";
    m.parentNo = "P1";
    m.sort = "3";
    m.treeNo = "T9";
    m.status = "1";
    m.latitude = 20.030119;
    m.longitude = 110.341239;
    m.lat = 20.03;
    m.lng = 110.34;
    return m;
}

TEST(LocationModelTest, CopyKeepsArchivedFieldsAtFullPrecisionAndDropsTheRest) {
    const LocationModel original = savedAddress();
    const LocationModel copy = original.copy();

    LocationModel expected = original;
    expected.memberNo.reset();
    expected.provinceName.reset();
    expected.parentNo.reset();
    expected.sort.reset();
    expected.treeNo.reset();
    expected.status.reset();
    expected.lat = 0;
    expected.lng = 0;
    EXPECT_EQ(copy, expected);
    // Not rounded through single precision.
    EXPECT_EQ(copy.latitude, 20.030119);
    EXPECT_EQ(copy.longitude, 110.341239);
}

TEST(LocationModelTest, CopyKeepsNilApartFromEmpty) {
    LocationModel m;
    m.city = "";
    const LocationModel copy = m.copy();
    ASSERT_TRUE(copy.city.has_value());
    EXPECT_EQ(*copy.city, "");
    EXPECT_FALSE(copy.districtName.has_value());
}

}  // namespace
