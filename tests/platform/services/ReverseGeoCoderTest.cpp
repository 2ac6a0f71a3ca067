/*
 * Checks that the reverse geocoder answers through its delegate on a later loop turn, either from
 * places loaded into the shared MapScript or from a result scripted there. GeoRecorder stores each
 * answer together with its code, and the fixture attaches it in SetUp, so every case reads
 * recorder.results after loop().runUntilIdle(). Other cases show that bad coordinates or a failed
 * send return false and answer nothing. They also show that a cleared delegate or a destroyed
 * geocoder hears nothing.
 */
#include "platform/services/ReverseGeoCoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/MapScript.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

struct GeoRecorder : ReverseGeoCoderDelegate {
    std::vector<std::pair<ReverseGeoCodeResult, int>> results;
    void onGetReverseGeoCodeResult(ReverseGeoCoder&, const ReverseGeoCodeResult& result, int code) override {
        results.emplace_back(result, code);
    }
};

// Reduces a POI list to its names in order, so one comparison checks both which places came back
// and that they are sorted nearest first.
std::vector<std::string> names(const std::vector<MapPoiInfo>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) {
        out.push_back(p.name);
    }
    return out;
}

class ReverseGeoCoderTest : public vomo::test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        geocoder.setDelegate(&recorder);
    }
    GeoRecorder recorder;
    ReverseGeoCoder geocoder;
};

TEST_F(ReverseGeoCoderTest, LoadedPlacesAnswerByDistance) {
    // Every later expectation depends on the fixture's places, so a non-false return from loading
    // them stops the test here.
    ASSERT_FALSE(MapScript::shared().loadPlacesFile(fixture("places.json")));
    struct Case {
        const char* what;
        LocationCoordinate2D point;
        std::string address;
        std::string city;
        std::vector<std::string> nearby;
        int code;
    };
    // Worked cases. A point exactly on a place lists that place first. Moving toward the second
    // place swaps the order. A point more than 1 km but within 5 km of a place still gets an
    // address and a city, yet no nearby names. A point far from all of them gets
    // kMapSearchResultNotFound with empty text.
    const Case cases[] = {
        {"on a place",
         {31.2304, 121.4737},
         "上海市上海市黄浦区人民大道120号",
         "上海市",
         {"人民广场", "来福士广场"},
         0},
        {"nearer the second place",
         {31.2328, 121.4758},
         "上海市上海市黄浦区西藏中路268号",
         "上海市",
         {"来福士广场", "人民广场"},
         0},
        {"within 5 km, nothing within 1 km",
         {31.2000, 121.4750},
         "上海市上海市黄浦区马当路245号",
         "上海市",
         {},
         0},
        {"far from everything", {39.9, 116.4}, "", "", {}, kMapSearchResultNotFound},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a size of 1 means this request's answer alone.
        recorder.results.clear();
        ASSERT_TRUE(geocoder.reverseGeoCode(c.point)) << c.what;
        // An answer delivered inside reverseGeoCode itself would fail here; the delegate may only
        // be called from the loop.
        EXPECT_TRUE(recorder.results.empty()) << c.what << ": answered before the loop turned";
        loop().runUntilIdle();
        ASSERT_EQ(recorder.results.size(), 1u) << c.what;
        const auto& [result, code] = recorder.results[0];
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(result.address, c.address) << c.what;
        EXPECT_EQ(result.addressDetail.city, c.city) << c.what;
        EXPECT_EQ(names(result.poiList), c.nearby) << c.what;
        // The echoed location is the queried point, not a matched place's coordinate: in the
        // second case the query differs from both places.
        EXPECT_EQ(result.location, c.point) << c.what;
    }
}

TEST_F(ReverseGeoCoderTest, NearbyPlacesCarryTheirOwnFields) {
    ASSERT_FALSE(MapScript::shared().loadPlacesFile(fixture("places.json")));
    ASSERT_TRUE(geocoder.reverseGeoCode({31.2304, 121.4737}));
    loop().runUntilIdle();
    ASSERT_EQ(recorder.results.size(), 1u);
    // at(1) is the second-nearest place, and its address, city and point must be its own, while
    // the answer's streetNumber still comes from the nearest place.
    const auto& poi = recorder.results[0].first.poiList.at(1);
    EXPECT_EQ(poi.address, "西藏中路268号");
    EXPECT_EQ(poi.city, "上海市");
    EXPECT_EQ(poi.pt, (LocationCoordinate2D{31.2330, 121.4760}));
    EXPECT_EQ(recorder.results[0].first.addressDetail.streetNumber, "120号");
}

TEST_F(ReverseGeoCoderTest, AScriptedResultAnswersEveryPointUntilCleared) {
    ASSERT_FALSE(MapScript::shared().loadPlacesFile(fixture("places.json")));
    ReverseGeoCodeResult scripted;
    scripted.address = "某县某镇";
    scripted.addressDetail.city = "县级行政单位";
    scripted.addressDetail.district = "某县";
    MapScript::shared().setReverseGeoCodeResult(scripted, 7);
    // The scripted result is taken when the request is sent. It is cleared before the loop runs,
    // yet the first answer still carries it with code 7, while the second request falls back to
    // the loaded places.
    ASSERT_TRUE(geocoder.reverseGeoCode({31.2304, 121.4737}));
    MapScript::shared().setReverseGeoCodeResult(std::nullopt);
    ASSERT_TRUE(geocoder.reverseGeoCode({31.2304, 121.4737}));
    loop().runUntilIdle();
    ASSERT_EQ(recorder.results.size(), 2u);
    EXPECT_EQ(recorder.results[0].first.address, "某县某镇");
    EXPECT_EQ(recorder.results[0].first.addressDetail.district, "某县");
    EXPECT_EQ(recorder.results[0].second, 7);
    EXPECT_EQ(recorder.results[1].first.addressDetail.district, "黄浦区");
}

TEST_F(ReverseGeoCoderTest, UnsentRequestsAnswerNothing) {
    struct Case {
        const char* what;
        bool sendFails;
        LocationCoordinate2D point;
    };
    const Case cases[] = {
        {"sending fails", true, {31.2304, 121.4737}},
        {"latitude out of range", false, {91, 121}},
        {"not a number", false, {std::nan(""), 121}},
    };
    // recorder.results is never cleared between cases, so an answer from any earlier case would
    // also fail every later check.
    for (const auto& c : cases) {
        // Only the first case makes sending fail; the other two must return false from their
        // coordinates alone, a latitude of 91 or a NaN.
        MapScript::shared().setReverseGeoCodeSendFails(c.sendFails);
        EXPECT_FALSE(geocoder.reverseGeoCode(c.point)) << c.what;
        loop().runUntilIdle();
        EXPECT_TRUE(recorder.results.empty()) << c.what;
    }
}

TEST_F(ReverseGeoCoderTest, ClearedDelegateOrDestroyedGeocoderHearsNothing) {
    GeoRecorder other;
    auto doomed = std::make_unique<ReverseGeoCoder>();
    doomed->setDelegate(&other);
    // This request is still pending when its geocoder is destroyed, and its delegate must not be
    // reached afterwards.
    ASSERT_TRUE(doomed->reverseGeoCode({31.2304, 121.4737}));
    doomed.reset();
    ASSERT_TRUE(geocoder.reverseGeoCode({31.2304, 121.4737}));
    // The delegate is cleared after sending but before the answer, so it is read when the answer
    // arrives, not when the request is made.
    geocoder.setDelegate(nullptr);
    loop().runUntilIdle();
    EXPECT_TRUE(other.results.empty());
    EXPECT_TRUE(recorder.results.empty());
}

}  // namespace
}  // namespace platform::services
