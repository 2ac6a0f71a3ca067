#pragma once

#include <string>
#include <vector>

#include "platform/services/LocationCoordinate.h"

namespace platform::services {

/// One place as the map service's searches return it.
struct MapPoiInfo {
    std::string name;
    std::string address;
    std::string city;
    LocationCoordinate2D pt;
};

/// The parts of an address that a reverse geocode resolves.
struct MapAddressComponent {
    std::string province;
    std::string city;
    std::string district;
    std::string streetName;
    std::string streetNumber;
};

/// What a reverse geocode of one point found. An empty `address` means nothing was found.
struct ReverseGeoCodeResult {
    std::string address;
    MapAddressComponent addressDetail;
    std::vector<MapPoiInfo> poiList;
    LocationCoordinate2D location;
};

/// One page of a place search.
struct PoiResult {
    int totalPoiNum = 0;
    int currPoiNum = 0;
    int pageNum = 0;
    int pageIndex = 0;
    std::vector<MapPoiInfo> poiInfoList;
};

/// Error codes that come with a search result.
enum MapSearchErrorCode : int {
    kMapSearchNoError = 0,
    kMapSearchResultNotFound = 1,
};

}  // namespace platform::services
