#pragma once

namespace vomo::tools {

/// Great-circle distance between two points given in degrees, in metres.
class GeoDistance {
  public:
    static double metres(double lat1, double lng1, double lat2, double lng2);
};

}  // namespace vomo::tools
