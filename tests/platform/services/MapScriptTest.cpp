/*
 * Checks the shared MapScript, which loads places and a user position from JSON text or a file.
 * The load methods return an error, empty on success, and a refused load leaves the earlier places
 * and position untouched.
 */
#include "platform/services/MapScript.h"

#include <gtest/gtest.h>

#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

class MapScriptTest : public vomo::test::ServicesTest {};

TEST_F(MapScriptTest, ThePlacesFileSetsPlacesAndPosition) {
    // A false result means no error: the fixture holds four places and a position.
    ASSERT_FALSE(MapScript::shared().loadPlacesFile(fixture("places.json")));
    ASSERT_EQ(MapScript::shared().places().size(), 4u);
    EXPECT_EQ(MapScript::shared().places()[3].detail.province, "浙江省");
    ASSERT_TRUE(MapScript::shared().userPosition());
    EXPECT_EQ(*MapScript::shared().userPosition(), (LocationCoordinate2D{31.2304, 121.4737}));
}

TEST_F(MapScriptTest, ABadPlacesFileIsRefusedAndChangesNothing) {
    const char* good =
        R"({"position":{"latitude":1,"longitude":2},"places":[{"name":"A","latitude":1,"longitude":2}]})";
    struct Case {
        const char* what;
        std::string text;
    };
    // Each case breaks one rule: the text must parse as a JSON object with a places array, each
    // place needs a name and numeric coordinates in range, and a position needs both coordinates.
    const Case cases[] = {
        {"not JSON", "{\"places\": ["},
        {"not an object", "[]"},
        {"no places", R"({"position":{"latitude":1,"longitude":2}})"},
        {"places not an array", R"({"places":{}})"},
        {"place without a name", R"({"places":[{"latitude":1,"longitude":2}]})"},
        {"latitude out of range", R"({"places":[{"name":"A","latitude":91,"longitude":2}]})"},
        {"longitude as text", R"({"places":[{"name":"A","latitude":1,"longitude":"2"}]})"},
        {"position without longitude", R"({"position":{"latitude":1},"places":[]})"},
    };
    // Loads one place, A, at (1, 2) as the state every bad case must leave in place.
    ASSERT_FALSE(MapScript::shared().loadPlacesJson(good));
    for (const auto& c : cases) {
        auto error = MapScript::shared().loadPlacesJson(c.text);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->domain, "MapScript") << c.what;
        ASSERT_EQ(MapScript::shared().places().size(), 1u) << c.what;
        EXPECT_EQ(MapScript::shared().places()[0].name, "A") << c.what;
        EXPECT_EQ(*MapScript::shared().userPosition(), (LocationCoordinate2D{1, 2})) << c.what;
    }
    // A missing file also yields an error.
    EXPECT_TRUE(MapScript::shared().loadPlacesFile(fixture("no-such-file.json")));
}

TEST_F(MapScriptTest, ParsesAFileSplitAnywhereOnlyWhenWhole) {
    const std::string whole = R"({"places":[{"name":"甲","city":"上海市","latitude":31,"longitude":121}]})";
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        // Reset before each cut so a leftover place cannot hide a partial load.
        MapScript::shared().reset();
        EXPECT_TRUE(MapScript::shared().loadPlacesJson(whole.substr(0, cut))) << "cut at " << cut;
        EXPECT_TRUE(MapScript::shared().places().empty());
    }
    // Only the full text loads.
    EXPECT_FALSE(MapScript::shared().loadPlacesJson(whole));
}

}  // namespace
}  // namespace platform::services
