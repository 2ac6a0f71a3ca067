/*
 * Tests PlacesFile, which loads a JSON list of places and installs them into a MapScript.
 * Installing sets the user position and the places that place search reads. An empty name picks
 * the first place. An unknown name fails with a message that lists the known names and leaves the
 * position as it was. loadJson and load return something truthy on failure, so ASSERT_FALSE means
 * success, and a failed load keeps the places loaded before.
 */
#include "tools/vomo/PlacesFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/MapScript.h"

namespace vomo::tools {
namespace {

using platform::services::MapScript;

// Two places in one city; the first becomes what find("") returns.
const char* kTwoPlaces = R"({"places": [
  {"name": "国贸中心", "city": "海口市", "latitude": 20.0301, "longitude": 110.3412},
  {"name": "万绿园", "city": "海口市", "latitude": 20.0452, "longitude": 110.3301}]})";

TEST(PlacesFileTest, TheFirstPlaceIsTheDefaultAndInstallPutsThePhoneThere) {
    PlacesFile file;
    ASSERT_FALSE(file.loadJson(kTwoPlaces));
    ASSERT_NE(file.find(""), nullptr);
    EXPECT_EQ(file.find("")->name, "国贸中心");
    EXPECT_EQ(file.find("万绿园")->name, "万绿园");
    EXPECT_EQ(file.find("人民广场"), nullptr);

    MapScript script;
    ASSERT_FALSE(file.install(script, "万绿园"));
    ASSERT_TRUE(script.userPosition());
    EXPECT_DOUBLE_EQ(script.userPosition()->latitude, 20.0452);
    EXPECT_EQ(script.places().size(), 2u) << "place search reads the same places";
    ASSERT_FALSE(file.install(script, ""));
    EXPECT_DOUBLE_EQ(script.userPosition()->latitude, 20.0301);

    auto unknown = file.install(script, "人民广场");
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->description.find("国贸中心, 万绿园"), std::string::npos) << unknown->description;
    EXPECT_DOUBLE_EQ(script.userPosition()->latitude, 20.0301) << "a failed install changes nothing";
}

TEST(PlacesFileTest, ABadFileIsRefusedAndThePlacesBeforeStay) {
    PlacesFile file;
    ASSERT_FALSE(file.loadJson(kTwoPlaces));
    for (const char* bad : {"", "[]", R"({"places": []})", R"({"places": [{"name": "x"}]})",
                            R"({"places": [{"name": "x", "latitude": 91, "longitude": 0}]})"}) {
        EXPECT_TRUE(file.loadJson(bad)) << bad;
    }
    // A missing file is refused like bad text, and the two places loaded first are still there
    // afterwards.
    EXPECT_TRUE(file.load("/nonexistent/places.json"));
    EXPECT_EQ(file.places().size(), 2u);
}

TEST(PlacesFileTest, TheDriversOwnFileLiesInTheServedCity) {
    PlacesFile file;
    // This test reads the file at defaultPath, so it depends on that file's contents: its first
    // place must lie near the coordinates checked below.
    ASSERT_FALSE(file.load(PlacesFile::defaultPath()));
    const auto* home = file.find("");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->detail.city, "海口市");
    EXPECT_NEAR(home->point.latitude, 20.03, 0.02);
    EXPECT_NEAR(home->point.longitude, 110.34, 0.02);

    // Locating there names the delivery place after the default place itself.
    MapScript script;
    ASSERT_FALSE(file.install(script, ""));
    // reverseGeoCode returns a result together with an error code. Its first point of interest
    // must carry the default place's own name.
    const auto [found, code] = script.reverseGeoCode(home->point);
    EXPECT_EQ(code, platform::services::kMapSearchNoError);
    EXPECT_FALSE(found.address.empty());
    ASSERT_FALSE(found.poiList.empty());
    EXPECT_EQ(found.poiList.front().name, home->name);
    EXPECT_EQ(found.addressDetail.city, "海口市");
}

}  // namespace
}  // namespace vomo::tools
