#pragma once

namespace platform::services {

/// A latitude and longitude in degrees. The map services work in their own (BD-09) coordinates throughout;
/// nothing here converts between systems.
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const LocationCoordinate2D&) const = default;
};

/// The great-circle distance in metres between two coordinates, by the haversine formula on a sphere of
/// the WGS-84 equatorial radius (6378137 m). Over the distances a delivery app compares (a few kilometres)
/// it differs from the ellipsoidal distance by well under one percent, which is below what the screens show.
double distanceInMeters(LocationCoordinate2D from, LocationCoordinate2D to);

}  // namespace platform::services
