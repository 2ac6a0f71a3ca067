/*
 * Converts positions between WGS-84, GCJ-02 and BD-09 with closed-form formulas and no state.
 * transformFromWGSToGCJ first tests the China box, then sums the two correction series at offsets
 * from longitude 105 and latitude 35. It then scales those sums from length to degrees at the
 * point's own latitude. The BD-09 step works from a GCJ-02 point alone.
 */
#include "app/Location/WGS84TOGCJ02.h"

#include <cmath>
#include <numbers>

namespace vomo {
namespace {

constexpr double kPi = std::numbers::pi;
// The published GCJ-02 offset works on the Krasovsky 1940 ellipsoid.
constexpr double kSemiMajorAxis = 6378245.0;
constexpr double kEccentricitySquared = 0.00669342162296594323;
// a × (1 − ee), written out as the transform has always used it.
constexpr double kSemiMajorTimesOneMinusEe = 6335552.717000426;
constexpr double kXPi = kPi * 3000.0 / 180.0;

// The four bounds form the box that isLocationOutOfChina tests. Its comparisons are strict, so
// longitude 72.004 itself counts as inside, while longitude 140 lies past the maximum and the
// point comes back as given.
constexpr double kMinLongitude = 72.004;
constexpr double kMaxLongitude = 137.8347;
constexpr double kMinLatitude = 0.8293;
constexpr double kMaxLatitude = 55.8271;

}  // namespace

bool WGS84TOGCJ02::isLocationOutOfChina(Coordinate location) {
    return location.longitude < kMinLongitude || location.longitude > kMaxLongitude ||
           location.latitude < kMinLatitude || location.latitude > kMaxLatitude;
}

WGS84TOGCJ02::Coordinate WGS84TOGCJ02::transformFromWGSToGCJ(Coordinate wgs) {
    if (isLocationOutOfChina(wgs)) {
        return wgs;
    }
    const double x = wgs.longitude - 105.0;
    const double y = wgs.latitude - 35.0;
    double dLat = transformLatWithX(x, y);
    double dLon = transformLonWithX(x, y);
    const double radLat = wgs.latitude / 180.0 * kPi;
    // magic becomes 1 − e²·sin²(latitude), the term shared by both radii of curvature of the
    // ellipsoid.
    double magic = std::sin(radLat);
    magic = 1 - kEccentricitySquared * magic * magic;
    const double sqrtMagic = std::sqrt(magic);
    // The latitude correction is divided by the meridian radius a(1 − e²)/magic^1.5 and the
    // longitude correction by the parallel radius a·cos(latitude)/√magic, turning arc length into
    // degrees through × 180/π.
    dLat = (dLat * 180.0) / (kSemiMajorTimesOneMinusEe / (magic * sqrtMagic) * kPi);
    dLon = (dLon * 180.0) / (kSemiMajorAxis / sqrtMagic * std::cos(radLat) * kPi);
    return Coordinate{wgs.latitude + dLat, wgs.longitude + dLon};
}

double WGS84TOGCJ02::transformLatWithX(double x, double y) {
    double ret = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    ret += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    ret += (20.0 * std::sin(y * kPi) + 40.0 * std::sin(y / 3.0 * kPi)) * 2.0 / 3.0;
    ret += (160.0 * std::sin(y / 12.0 * kPi) + 320.0 * std::sin(y * kPi / 30.0)) * 2.0 / 3.0;
    return ret;
}

double WGS84TOGCJ02::transformLonWithX(double x, double y) {
    double ret = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    ret += (20.0 * std::sin(6.0 * x * kPi) + 20.0 * std::sin(2.0 * x * kPi)) * 2.0 / 3.0;
    ret += (20.0 * std::sin(x * kPi) + 40.0 * std::sin(x / 3.0 * kPi)) * 2.0 / 3.0;
    ret += (150.0 * std::sin(x / 12.0 * kPi) + 300.0 * std::sin(x / 30.0 * kPi)) * 2.0 / 3.0;
    return ret;
}

WGS84TOGCJ02::Coordinate WGS84TOGCJ02::aMapTransformToBaiduMapWithX(double x, double y) {
    // The GCJ-02 point goes to polar form, radius z and angle theta, each nudged by a small term
    // in the other coordinate. It then goes back to Cartesian form with a fixed shift on each
    // axis.
    const double z = std::sqrt(x * x + y * y) + 0.00002 * std::sin(y * kXPi);
    const double theta = std::atan2(y, x) + 0.000003 * std::cos(x * kXPi);
    return Coordinate{z * std::sin(theta) + 0.006, z * std::cos(theta) + 0.0065};
}

}  // namespace vomo
