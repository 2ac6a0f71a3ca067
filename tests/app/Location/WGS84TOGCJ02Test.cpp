/*
 * Checks the coordinate conversions as plain static calls that share no state. It covers the
 * inclusive box test that decides whether a point is shifted, the two correction series at fixed
 * inputs, the WGS-to-GCJ shift and the GCJ-to-Baidu step. Every result must match its expected
 * value to within kTight, so changing any constant or term shows up here.
 */
#include "app/Location/WGS84TOGCJ02.h"

#include <gtest/gtest.h>

namespace {

using vomo::WGS84TOGCJ02;
using Coordinate = WGS84TOGCJ02::Coordinate;

// Expected values were worked out separately from the published formulas, in double precision.
constexpr double kTight = 1e-9;

// Each edge is pinned from both sides, 0.0001 apart. Longitudes 72.004 and 137.8347 and latitudes
// 0.8293 and 55.8271 still count as inside, so the comparisons include the bounds.
TEST(WGS84TOGCJ02Test, BoxBoundsCountAsInside) {
    struct Case {
        Coordinate point;
        bool out;
    };
    const Case cases[] = {
        {{35.0, 72.004}, false},    {{35.0, 72.0039}, true},      {{35.0, 137.8347}, false},
        {{35.0, 137.8348}, true},   {{0.8293, 105.0}, false},     {{0.8292, 105.0}, true},
        {{55.8271, 105.0}, false},  {{55.8272, 105.0}, true},     {{20.030119, 110.341239}, false},
        {{51.5007, -0.1246}, true}, {{-33.8568, 151.2153}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WGS84TOGCJ02::isLocationOutOfChina(c.point), c.out)
            << c.point.latitude << ", " << c.point.longitude;
    }
}

// At (0, 0) the results are exactly -100 and 300, so a change to the constant part of either
// series fails the first row.
TEST(WGS84TOGCJ02Test, CorrectionSeries) {
    struct Case {
        double x, y, lat, lon;
    };
    const Case cases[] = {
        {0, 0, -100.0, 300.0},
        {0.5, -0.25, -128.49925968587874, 350.26968781537926},
        {11.3, -14.9, -235.82387403018396, 457.37906499629366},
        {-30, 20, 36.56549895293587, 240.54772255750572},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(WGS84TOGCJ02::transformLatWithX(c.x, c.y), c.lat, kTight) << c.x << ", " << c.y;
        EXPECT_NEAR(WGS84TOGCJ02::transformLonWithX(c.x, c.y), c.lon, kTight) << c.x << ", " << c.y;
    }
}

TEST(WGS84TOGCJ02Test, WgsToGcjInsideChina) {
    struct Case {
        Coordinate wgs, gcj;
    };
    const Case cases[] = {
        {{39.908692, 116.397477}, {39.91009549393981, 116.40372056710368}},
        {{20.030119, 110.341239}, {20.028092335079446, 110.34563196693651}},
        {{31.2304, 121.4737}, {31.22845773757727, 121.47822305927693}},
    };
    for (const auto& c : cases) {
        const Coordinate got = WGS84TOGCJ02::transformFromWGSToGCJ(c.wgs);
        EXPECT_NEAR(got.latitude, c.gcj.latitude, kTight);
        EXPECT_NEAR(got.longitude, c.gcj.longitude, kTight);
    }
}

// The shift is not idempotent: feeding a GCJ result back in moves it about as far again, so a WGS
// point must be converted only once.
TEST(WGS84TOGCJ02Test, WgsToGcjMovesAgainWhenAppliedTwice) {
    const Coordinate once = WGS84TOGCJ02::transformFromWGSToGCJ({39.908692, 116.397477});
    const Coordinate twice = WGS84TOGCJ02::transformFromWGSToGCJ(once);
    EXPECT_NEAR(twice.latitude, 39.91149958177209, kTight);
    EXPECT_NEAR(twice.longitude, 116.40996448342064, kTight);
}

// The second point lies just past the western edge and is returned unchanged.
TEST(WGS84TOGCJ02Test, PointsOutsideChinaStayUnchanged) {
    for (const Coordinate p :
         {Coordinate{51.5007, -0.1246}, Coordinate{35.0, 72.0039}, Coordinate{55.9, 120.0}}) {
        EXPECT_EQ(WGS84TOGCJ02::transformFromWGSToGCJ(p), p);
    }
}

// The origin lands exactly on 0.006 latitude and 0.0065 longitude, which isolates the fixed
// offsets this step adds.
TEST(WGS84TOGCJ02Test, GcjToBaidu) {
    struct Case {
        double x, y;  // longitude, latitude
        Coordinate bd;
    };
    const Case cases[] = {
        {116.403963, 39.915119, {39.9214561049132, 116.41033236226023}},
        {110.341239, 20.030119, {20.035786905766493, 110.34778923062909}},
        {0, 0, {0.006, 0.0065}},
        // No box test: a point far outside China is still shifted.
        {-0.1246, 51.5007, {51.50671731203219, -0.11825008509984584}},
    };
    for (const auto& c : cases) {
        const Coordinate got = WGS84TOGCJ02::aMapTransformToBaiduMapWithX(c.x, c.y);
        EXPECT_NEAR(got.latitude, c.bd.latitude, kTight) << c.x << ", " << c.y;
        EXPECT_NEAR(got.longitude, c.bd.longitude, kTight) << c.x << ", " << c.y;
    }
}

}  // namespace
