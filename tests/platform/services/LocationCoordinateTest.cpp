/*
 * Checks distanceInMeters against great-circle distances, in metres, on a sphere of the 6378137 m
 * equatorial radius.
 */
#include "platform/services/LocationCoordinate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform::services {
namespace {

struct DistanceCase {
    const char* what;
    LocationCoordinate2D from;
    LocationCoordinate2D to;
    double metres;
    double tolerance;
};

TEST(LocationCoordinateTest, DistanceOnTheEquatorialSphere) {
    constexpr double R = 6378137.0;
    // One degree of arc is R·π/180 ≈ 111319.5 m, and half the equator or any antipodal pair is
    // R·π.
    const DistanceCase cases[] = {
        {"same point", {31.2304, 121.4737}, {31.2304, 121.4737}, 0, 0},
        {"one degree of latitude", {0, 0}, {1, 0}, R * std::numbers::pi / 180, 0.01},
        {"one degree of longitude at 60 degrees north", {60, 10}, {60, 11}, 55659.2, 1.0},
        {"half the equator", {0, 0}, {0, 180}, R * std::numbers::pi, 0.01},
        {"antipodes", {45, 30}, {-45, -150}, R * std::numbers::pi, 0.01},
        {"order does not matter", {31.2330, 121.4760}, {31.2304, 121.4737}, 362.9, 1.0},
    };
    for (const auto& c : cases) {
        double d = distanceInMeters(c.from, c.to);
        // Fails with its own message if any case, such as the same point or the antipodes, yields
        // NaN.
        EXPECT_FALSE(std::isnan(d)) << c.what;
        EXPECT_NEAR(d, c.metres, c.tolerance) << c.what;
    }
}

}  // namespace
}  // namespace platform::services
