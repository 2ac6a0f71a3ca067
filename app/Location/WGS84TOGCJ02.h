#pragma once

#include "platform/services/LocationCoordinate.h"

namespace vomo {

/// Converts coordinates between the three systems that map services in China use: WGS-84 (satellite
/// positioning), GCJ-02 (the offset system of the AMap service) and BD-09 (the Baidu system in which the
/// app stores and sends every coordinate). Stateless; every operation is a pure function.
class WGS84TOGCJ02 {
  public:
    using Coordinate = platform::services::LocationCoordinate2D;

    WGS84TOGCJ02() = delete;

    /// A WGS-84 point moved into GCJ-02; a point outside China comes back unchanged.
    static Coordinate transformFromWGSToGCJ(Coordinate wgs);
    /// True outside the box taken as China; points on its bounds count as inside.
    static bool isLocationOutOfChina(Coordinate location);
    /// The latitude correction series, before scaling; x and y are degrees from longitude 105, latitude 35.
    static double transformLatWithX(double x, double y);
    /// The longitude correction series, before scaling.
    static double transformLonWithX(double x, double y);
    /// A GCJ-02 point (x the longitude, y the latitude) in BD-09. No out-of-China test applies here.
    static Coordinate aMapTransformToBaiduMapWithX(double x, double y);
};

}  // namespace vomo
