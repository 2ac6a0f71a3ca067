/*
 * Checks MapView with zoom 16 set in SetUp: moving the centre tells the delegate "will" at once
 * and "did" on a later loop turn, dragging moves the centre by the map scale at that latitude,
 * zoom is held between 3 and 21, and a destroyed map delivers no pending "did".
 */
#include "platform/services/MapView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/LoopTest.h"

namespace platform::services {
namespace {

struct RegionRecorder : MapViewDelegate {
    std::vector<std::string> calls;
    void regionWillChangeAnimated(MapView&, bool) override { calls.push_back("will"); }
    void regionDidChangeAnimated(MapView& map, bool) override {
        // std::to_string prints six decimals, so latitude 31.2304 is recorded as "did 31.230400".
        calls.push_back("did " + std::to_string(map.centerCoordinate().latitude));
    }
};

class MapViewTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        map = MapView::create(ui::Rect(0, 0, 320, 300));
        map->setDelegate(&recorder);
        map->setZoomLevel(16);
    }
    RegionRecorder recorder;
    std::shared_ptr<MapView> map;
};

TEST_F(MapViewTest, MovingTheCentreReportsWillNowAndDidOnALaterTurn) {
    map->setCenterCoordinate({31.2304, 121.4737});
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"will"});
    loop().runUntilIdle();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"will", "did 31.230400"}));
    EXPECT_EQ(map->centerCoordinate(), (LocationCoordinate2D{31.2304, 121.4737}));
}

TEST_F(MapViewTest, DraggingMovesTheCentreByTheMapScale) {
    struct Case {
        const char* what;
        double dx, dy;
        double northMetres, eastMetres;
    };
    // At zoom 16 and 31.23 degrees north a point is 156543.034 * cos(31.23°) / 65536 ≈ 2.0424 m.
    const Case cases[] = {
        {"down shows the north", 0, 100, 204.2, 0},
        {"left shows the east", -50, 0, 0, 102.1},
        {"diagonal", 30, -40, -81.7, -61.3},
    };
    // Dragging down by 100 points moves the centre 100 × 2.0424 ≈ 204.2 m north; dragging left by
    // 50 moves it 102.1 m east; (30, -40) gives -81.7 m north and -61.3 m east.
    for (const auto& c : cases) {
        const LocationCoordinate2D start{31.2304, 121.4737};
        map->setCenterCoordinate(start);
        map->panBy(c.dx, c.dy);
        const auto end = map->centerCoordinate();
        // About 111320 m per degree of latitude turns the change into metres north.
        const double north = (end.latitude - start.latitude) * 111320.0;
        // East distance is measured along the start latitude and given the sign of the longitude
        // change.
        const double east =
            distanceInMeters({start.latitude, start.longitude}, {start.latitude, end.longitude}) *
            (end.longitude >= start.longitude ? 1 : -1);
        EXPECT_NEAR(north, c.northMetres, 0.5) << c.what;
        EXPECT_NEAR(east, c.eastMetres, 0.5) << c.what;
    }
}

TEST_F(MapViewTest, SettingsAreKeptAndAGoneMapReportsNothing) {
    map->setZoomLevel(25);
    // 25 is held to 21 and, below, 1 to 3.
    EXPECT_EQ(map->zoomLevel(), 21);
    map->setZoomLevel(1);
    EXPECT_EQ(map->zoomLevel(), 3);
    map->updateLocationViewWithParam(LocationViewDisplayParam{0, 0, false, false});
    EXPECT_FALSE(map->locationViewDisplayParam().isAccuracyCircleShow);
    map->addAnnotation({{31.2, 121.4}, "pin"});
    map->removeAllAnnotations();
    EXPECT_TRUE(map->annotations().empty());
    map->setCenterCoordinate({30, 120});
    map.reset();
    loop().runUntilIdle();
    // Only the synchronous "will" arrives; the "did" queued before the reset is dropped with the
    // map.
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"will"});
}

}  // namespace
}  // namespace platform::services
