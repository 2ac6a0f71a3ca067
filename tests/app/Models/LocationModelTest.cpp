/*
 * Checks LocationModel mapping from the address reply, its keyed archive round trip, and copy.
 * Mapping fills every field from its own key, reading lat and lng as numbers. latitude and
 * longitude are plain doubles that stay 0 unless their own keys are given. The archive leaves out
 * memberNo, provinceName, parentNo, sort, treeNo, status, lat and lng, and stores latitude and
 * longitude as single-precision floats. copy keeps the same fields as the archive, but at full
 * precision.
 */
#include "app/Models/LocationModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;
using platform::foundation::objectWithKeyValues;
using vomo::LocationModel;

// Every field of a record, by its reply key, so that two records compare with a readable difference.
nlohmann::json fieldsOf(const LocationModel& m) {
    nlohmann::json dict = nlohmann::json::object();
    platform::foundation::keyValuesInto(m, dict);
    return dict;
}

// A saved address as the address list reply gives it, every field set.
const nlohmann::json kSavedAddressReply = {
    {"province", "海南省"},
    {"provinceCode", "460000"},
    {"city", "海口市"},
    {"cityCode", "460100"},
    {"address", "滨海大道 88 号"},
    {"addressNo", "A1001"},
    {"cellphone", "13800000000"},
    {"cityName", "海口"},
    {"district", "龙华区"},
    {"districtName", "龙华"},
    {"streetName", "滨海大道"},
    {"isdefault", "1"},
    {"memberNo", "M77"},
    {"provinceName", "海南"},
    {"realName", "林青"},
    {"addressName", "万绿园"},
    {"name", "万绿园东门"},
    {"parentNo", "P1"},
    {"sort", "3"},
    {"treeNo", "T9"},
    {"status", "1"},
    {"latitude", 20.030119},
    {"longitude", 110.341239},
    {"lat", 20.03},
    {"lng", 110.34},
};

// Every field is set, so any field dropped along the way shows up in the comparisons below.
LocationModel savedAddress() {
    return objectWithKeyValues<LocationModel>(kSavedAddressReply);
}

// Archives the record and reads it back. A failed read is reported and gives a default record, so
// the caller's checks still run.
LocationModel roundTrip(const LocationModel& m) {
    auto back = KeyedUnarchiver::unarchiveObjectOfClassWithData<LocationModel>(
        KeyedArchiver::archivedDataWithRootObject(m));
    EXPECT_NE(back, nullptr);
    return back ? *back : LocationModel();
}

TEST(LocationModelTest, MappingFillsEveryFieldFromItsOwnKey) {
    const LocationModel m = savedAddress();
    // Matching the reply exactly also shows that no field is filled from another key; for example,
    // latitude comes from its own key and not from lat.
    EXPECT_EQ(fieldsOf(m), kSavedAddressReply);
}

TEST(LocationModelTest, MappingConvertsAndLeavesMissingKeysUnset) {
    // Codes and flags may come as numbers; the coordinates may come as text.
    const auto m = objectWithKeyValues<LocationModel>({{"isdefault", 1},
                                                       {"cityCode", 460100},
                                                       {"lat", "20.03"},
                                                       {"lng", 110.34},
                                                       {"city", nullptr},
                                                       {"x", "y"}});
    EXPECT_EQ(m.isdefault, "1");
    EXPECT_EQ(m.cityCode, "460100");
    EXPECT_DOUBLE_EQ(m.lat, 20.03);
    EXPECT_DOUBLE_EQ(m.lng, 110.34);
    EXPECT_FALSE(m.city.has_value());
    EXPECT_FALSE(m.province.has_value());
    // Until the address screens copy lat and lng over, the coordinates that requests send stay 0.
    EXPECT_EQ(m.latitude, 0.0);
    EXPECT_EQ(m.longitude, 0.0);
}

TEST(LocationModelTest, ArchiveKeepsTextsAndNarrowsCoordinates) {
    const LocationModel original = savedAddress();
    const LocationModel back = roundTrip(original);

    // The expected result starts from the full reply and removes what the archive does not keep:
    // the six text fields become absent, and lat and lng become 0.
    nlohmann::json expected = kSavedAddressReply;
    for (const char* key : {"memberNo", "provinceName", "parentNo", "sort", "treeNo", "status"}) {
        expected.erase(key);
    }
    expected["lat"] = 0.0;
    expected["lng"] = 0.0;
    // The expected coordinates go through float and back, the precision the archive keeps. Near
    // 110 a float step is 2^-17, about 7.6e-6, so rounding is at most about 3.8e-6, inside the
    // 4e-6 bound. The last check shows the longitude really changed.
    expected["latitude"] = static_cast<double>(static_cast<float>(20.030119));
    expected["longitude"] = static_cast<double>(static_cast<float>(110.341239));
    EXPECT_EQ(fieldsOf(back), expected);
    EXPECT_NEAR(back.latitude, 20.030119, 4e-6);
    EXPECT_NEAR(back.longitude, 110.341239, 4e-6);
    EXPECT_NE(back.longitude, 110.341239);
}

TEST(LocationModelTest, ArchiveKeepsNilApartFromEmpty) {
    // An empty string and an unset field must come back distinct. Fields never set come back
    // unset, and latitude comes back 0.
    LocationModel m;
    m.addressName = "万绿园";
    m.city = "";
    const LocationModel back = roundTrip(m);
    EXPECT_EQ(back.addressName, "万绿园");
    EXPECT_EQ(back.city, "");
    EXPECT_FALSE(back.districtName.has_value());
    EXPECT_FALSE(back.province.has_value());
    EXPECT_EQ(back.latitude, 0.0);
}

TEST(LocationModelTest, CoordinatesOutsideSinglePrecisionDoNotBreakTheArchive) {
    LocationModel m;
    m.city = "海口市";
    // 1e300 is far beyond float range, and NaN is not a number at all. The archive must still
    // load, keep the text field and give non-NaN coordinates.
    m.latitude = 1e300;
    m.longitude = std::numeric_limits<double>::quiet_NaN();
    const LocationModel back = roundTrip(m);
    EXPECT_EQ(back.city, "海口市");
    EXPECT_FALSE(std::isnan(back.latitude));
    EXPECT_FALSE(std::isnan(back.longitude));
}

TEST(LocationModelTest, ArchiveMissingKeysReadAsNilAndZero) {
    // The archive is built by hand with only two keys, so initWithCoder reads every missing key as
    // unset text or a 0 coordinate. 20.5 is exact in a float, so exact equality holds.
    KeyedArchiver archiver;
    archiver.encodeString(std::string("海口市"), "city");
    archiver.encodeFloat(20.5f, "latitude");
    auto coder = KeyedUnarchiver::fromData(archiver.encodedData());
    ASSERT_TRUE(coder.has_value());
    LocationModel m;
    m.initWithCoder(*coder);
    EXPECT_EQ(m.city, "海口市");
    EXPECT_EQ(m.latitude, 20.5);
    EXPECT_EQ(m.longitude, 0.0);
    EXPECT_FALSE(m.cityName.has_value());
}

TEST(LocationModelTest, CopyKeepsArchivedFieldsAtFullPrecisionAndDropsTheRest) {
    // copy drops the same fields as the archive but keeps latitude and longitude exactly, with no
    // float narrowing.
    const LocationModel copy = savedAddress().copy();

    nlohmann::json expected = kSavedAddressReply;
    for (const char* key : {"memberNo", "provinceName", "parentNo", "sort", "treeNo", "status"}) {
        expected.erase(key);
    }
    expected["lat"] = 0.0;
    expected["lng"] = 0.0;
    EXPECT_EQ(fieldsOf(copy), expected);
    EXPECT_EQ(copy.latitude, 20.030119);
    EXPECT_EQ(copy.longitude, 110.341239);
}

}  // namespace
