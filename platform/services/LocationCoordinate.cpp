#include "platform/services/LocationCoordinate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::services {

double distanceInMeters(LocationCoordinate2D from, LocationCoordinate2D to) {
    constexpr double kEarthRadius = 6378137.0;
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double lat1 = from.latitude * kRadians;
    const double lat2 = to.latitude * kRadians;
    const double dLat = lat2 - lat1;
    const double dLng = (to.longitude - from.longitude) * kRadians;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push h a hair past 1 for antipodal points; asin would then give NaN.
    return 2 * kEarthRadius * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0)));
}

}  // namespace platform::services
