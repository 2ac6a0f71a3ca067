/*
 * Checks city place search against places loaded from a fixture. It covers matches on name or
 * address within a city, where a city given without its suffix still matches, and paging by index
 * and capacity. It also checks the totals and code handed to the delegate. Results arrive on a
 * later loop turn, not inside poiSearchInCity. A result scripted through MapScript takes
 * precedence over the places, and requests that cannot be sent return false and never reach the
 * delegate.
 */
#include "platform/services/PoiSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/services/MapScript.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

struct PoiRecorder : PoiSearchDelegate {
    // Each delegate call is kept with its code, so tests can count the calls as well as read them.
    std::vector<std::pair<PoiResult, int>> results;
    void onGetPoiResult(PoiSearch&, const PoiResult& result, int code) override {
        results.emplace_back(result, code);
    }
};

class PoiSearchTest : public vomo::test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        search.setDelegate(&recorder);
        // A true return from the load fails set-up.
        ASSERT_FALSE(MapScript::shared().loadPlacesFile(fixture("places.json")));
    }
    PoiRecorder recorder;
    PoiSearch search;
};

TEST_F(PoiSearchTest, SearchesTheCitysPlacesByNameOrAddressPageByPage) {
    struct Case {
        const char* what;
        CitySearchOption option;
        std::vector<std::string> names;
        int total;
        int code;
    };
    // Options are city, keyword, page index and page capacity. With capacity 1, page 1 holds the
    // second of the two matches. Page 2 is past both matches, so it has no places, yet the total
    // stays 2 and the code stays 0.
    const Case cases[] = {
        {"keyword in the name", {"上海市", "广场", 0, 50}, {"人民广场", "来福士广场"}, 2, 0},
        {"city without its suffix", {"上海", "广场", 0, 50}, {"人民广场", "来福士广场"}, 2, 0},
        {"keyword in the address", {"上海市", "马当路", 0, 50}, {"新天地"}, 1, 0},
        {"another city's place", {"杭州市", "广场", 0, 50}, {"湖滨银泰广场"}, 1, 0},
        {"second page", {"上海市", "广场", 1, 1}, {"来福士广场"}, 2, 0},
        {"past the last page", {"上海市", "广场", 2, 1}, {}, 2, 0},
        {"nothing matches", {"北京市", "广场", 0, 50}, {}, 0, kMapSearchResultNotFound},
    };
    for (const auto& c : cases) {
        recorder.results.clear();
        ASSERT_TRUE(search.poiSearchInCity(c.option)) << c.what;
        // The answer is not delivered yet; it waits for the loop.
        EXPECT_TRUE(recorder.results.empty()) << c.what;
        loop().runUntilIdle();
        ASSERT_EQ(recorder.results.size(), 1u) << c.what;
        const auto& [result, code] = recorder.results[0];
        std::vector<std::string> got;
        for (const auto& p : result.poiInfoList) {
            got.push_back(p.name);
        }
        EXPECT_EQ(got, c.names) << c.what;
        EXPECT_EQ(result.totalPoiNum, c.total) << c.what;
        // currPoiNum counts this page's places; totalPoiNum counts all matches.
        EXPECT_EQ(result.currPoiNum, static_cast<int>(c.names.size())) << c.what;
        EXPECT_EQ(result.pageIndex, c.option.pageIndex) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
    }
}

TEST_F(PoiSearchTest, PlacesCarryAddressCityAndPoint) {
    ASSERT_TRUE(search.poiSearchInCity({"杭州", "银泰", 0, 50}));
    loop().runUntilIdle();
    ASSERT_EQ(recorder.results.size(), 1u);
    const auto& poi = recorder.results[0].first.poiInfoList.at(0);
    EXPECT_EQ(poi.address, "延安路258号");
    EXPECT_EQ(poi.city, "杭州市");
    EXPECT_EQ(poi.pt, (LocationCoordinate2D{30.2590, 120.1660}));
}

TEST_F(PoiSearchTest, AScriptedResultWinsOverThePlaces) {
    PoiResult scripted;
    scripted.poiInfoList.push_back(MapPoiInfo{"脚本小区", "脚本路1号", "上海市", {31.1, 121.1}});
    // The scripted code, 3, reaches the delegate unchanged.
    MapScript::shared().setPoiResult(scripted, 3);
    ASSERT_TRUE(search.poiSearchInCity({"上海市", "广场", 0, 50}));
    loop().runUntilIdle();
    ASSERT_EQ(recorder.results.size(), 1u);
    ASSERT_EQ(recorder.results[0].first.poiInfoList.size(), 1u);
    EXPECT_EQ(recorder.results[0].first.poiInfoList[0].name, "脚本小区");
    EXPECT_EQ(recorder.results[0].second, 3);
}

TEST_F(PoiSearchTest, RequestsThatCannotBeSentAnswerNothing) {
    struct Case {
        const char* what;
        CitySearchOption option;
        bool sendFails;
    };
    const Case cases[] = {
        {"sending fails", {"上海市", "广场", 0, 50}, true},
        {"empty keyword", {"上海市", "", 0, 50}, false},
        {"empty city", {"", "广场", 0, 50}, false},
        {"negative page", {"上海市", "广场", -1, 50}, false},
        {"no capacity", {"上海市", "广场", 0, 0}, false},
    };
    for (const auto& c : cases) {
        // Set on every case, so only the first case fails at sending.
        MapScript::shared().setPoiSearchSendFails(c.sendFails);
        EXPECT_FALSE(search.poiSearchInCity(c.option)) << c.what;
        loop().runUntilIdle();
        // The recorder is never cleared here, so empty means no case answered at all.
        EXPECT_TRUE(recorder.results.empty()) << c.what;
    }
}

}  // namespace
}  // namespace platform::services
