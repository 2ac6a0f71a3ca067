#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/services/LocationCoordinate.h"
#include "platform/services/MapRecords.h"

namespace platform::services {

class UserLocationService;

/// One known place of the scripted world: a searchable place and the address a reverse geocode near it
/// resolves to.
struct MapPlace {
    std::string name;
    std::string address;
    MapAddressComponent detail;  // detail.city is also the city the place is searched in
    LocationCoordinate2D point;
};

/// The outside world behind the map services: where the phone is, what lies around it and what the map
/// service's servers answer. There is no map service here, so tests set the answers directly and the
/// terminal driver loads a small JSON file of places (format in docs/map-places.md). One per process.
///
/// Answers, in order of precedence: a scripted result (`setReverseGeoCodeResult`, `setPoiResult`) answers
/// every request until cleared; otherwise the loaded places answer; with neither, nothing is found.
class MapScript {
  public:
    static MapScript& shared();

    /// Where the phone is; nullopt means no fix (a started location service then reports a failure).
    /// Running location services hear of a move on a later turn.
    void setUserPosition(std::optional<LocationCoordinate2D> position);
    std::optional<LocationCoordinate2D> userPosition() const { return position_; }
    /// Locating fails with this error instead of giving a position.
    void setLocateError(std::optional<foundation::Error> error) { locateError_ = std::move(error); }
    const std::optional<foundation::Error>& locateError() const { return locateError_; }

    void setReverseGeoCodeResult(std::optional<ReverseGeoCodeResult> result,
                                 int errorCode = kMapSearchNoError);
    void setPoiResult(std::optional<PoiResult> result, int errorCode = kMapSearchNoError);
    /// Sending fails (no network, no key): the request methods return false and nothing arrives.
    void setReverseGeoCodeSendFails(bool fails) { geoCodeSendFails_ = fails; }
    void setPoiSearchSendFails(bool fails) { poiSendFails_ = fails; }
    bool reverseGeoCodeSendFails() const { return geoCodeSendFails_; }
    bool poiSearchSendFails() const { return poiSendFails_; }

    /// Replaces the known places (and, when the file names one, the phone's position) from a places file.
    /// On an error nothing changes.
    std::optional<foundation::Error> loadPlacesFile(const std::string& path);
    std::optional<foundation::Error> loadPlacesJson(const std::string& text);
    const std::vector<MapPlace>& places() const { return places_; }

    /// The answer to a reverse geocode of `point`: the scripted result, else the nearest known place
    /// within 5 km gives the address and the known places within 1 km (nearest first, at most 10) the
    /// nearby list. The result's `location` is the point asked about.
    std::pair<ReverseGeoCodeResult, int> reverseGeoCode(LocationCoordinate2D point) const;
    /// The answer to a search for `keyword` in `city`: the scripted result, else the known places of that
    /// city (either name containing the other) whose name or address contains the keyword, in file order,
    /// cut to the page asked for.
    std::pair<PoiResult, int> searchInCity(const std::string& city, const std::string& keyword, int pageIndex,
                                           int pageCapacity) const;

    /// Forgets everything scripted and loaded.
    void reset();

  private:
    friend class UserLocationService;
    void addRunning(UserLocationService* service);
    void removeRunning(UserLocationService* service);

    std::optional<LocationCoordinate2D> position_;
    std::optional<foundation::Error> locateError_;
    std::optional<std::pair<ReverseGeoCodeResult, int>> geoCodeResult_;
    std::optional<std::pair<PoiResult, int>> poiResult_;
    bool geoCodeSendFails_ = false;
    bool poiSendFails_ = false;
    std::vector<MapPlace> places_;
    std::vector<UserLocationService*> running_;
};

}  // namespace platform::services
