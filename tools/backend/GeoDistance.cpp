/*
 * Uses the haversine formula on a sphere of mean radius 6371 km.
 */
#include "tools/backend/GeoDistance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vomo::tools {

double GeoDistance::metres(double lat1, double lng1, double lat2, double lng2) {
    constexpr double earthRadius = 6371000.0;
    const double rad = std::numbers::pi / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLng = (lng2 - lng1) * rad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Clamping a into [0, 1] keeps rounding from giving sqrt or asin a value outside their domain,
    // as can happen for nearly opposite points.
    return 2 * earthRadius * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

}  // namespace vomo::tools
