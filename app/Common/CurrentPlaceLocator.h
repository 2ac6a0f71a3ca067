#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/services/LocationCoordinate.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapRecords.h"
#include "platform/services/ReverseGeoCoder.h"
#include "platform/services/UserLocationService.h"

namespace vomo {

class LocationModel;

/// Where the shopper is, as the screens that locate the phone need it: one position fix from the map
/// service (distance filter 1 metre), sent at once to the reverse geocoder, and the record a geocoded fix
/// makes. The owner decides what a fix, a refusal, a failure or an address means on its screen.
///
/// Each start gives one fix: locating stops before `located` is told. The handlers run on the main loop,
/// on a later turn than the call that caused them, and never after the locator is gone: answers pending at
/// its destruction are dropped. A handler may destroy the locator only as the last thing it does.
class CurrentPlaceLocator : public platform::services::UserLocationServiceDelegate,
                            public platform::services::ReverseGeoCoderDelegate {
  public:
    struct Handlers {
        /// The fix; the geocode of this point is sent right after.
        std::function<void(platform::services::LocationCoordinate2D)> located;
        /// Whether the geocoder took the fix's request (when it did not, no result follows).
        std::function<void(bool accepted)> geocodeSent;
        /// The map service could not locate the phone.
        std::function<void(const platform::foundation::Error&)> failed;
        /// A geocode answer, of the fix or of a point given to `reverseGeoCode`, with its error code.
        std::function<void(const platform::services::ReverseGeoCodeResult&, int errorCode)> geocoded;
    };

    explicit CurrentPlaceLocator(Handlers handlers);
    ~CurrentPlaceLocator() override;
    CurrentPlaceLocator(const CurrentPlaceLocator&) = delete;
    CurrentPlaceLocator& operator=(const CurrentPlaceLocator&) = delete;

    /// Starts locating (again) for one fix.
    void start();
    void stop();
    /// Stops locating and drops every answer still owed; the locator tells nothing more.
    void cancel();
    /// Geocodes another point (a place the shopper picked); answers whether the request was sent.
    bool reverseGeoCode(platform::services::LocationCoordinate2D point);

    platform::services::UserLocationService& locService() { return locService_; }
    platform::services::ReverseGeoCoder& geocoder() { return geocoder_; }

    /// Asks the system for leave to locate the phone while the app is in use. Systems before 8 have no
    /// such request: there starting the updates is what makes them ask.
    static void askForPermission(platform::services::LocationManager& manager);
    /// The city a place belongs to: a county-level unit ("县级行政单位" in the city, in any case) stands
    /// for itself under its district's name.
    static std::string cityOf(const platform::services::MapAddressComponent& detail);
    /// The delivery place a geocoded point makes: named after the first place of interest around it, else
    /// after its formatted address; the city by `cityOf`, the geocoder's own city as `cityCode`.
    static std::shared_ptr<LocationModel> locatedPlace(
        const platform::services::ReverseGeoCodeResult& result);

    void didUpdateUserLocation(platform::services::UserLocationService& service,
                               const platform::services::UserLocation& location) override;
    void didFailToLocateUserWithError(platform::services::UserLocationService& service,
                                      const platform::foundation::Error& error) override;
    void onGetReverseGeoCodeResult(platform::services::ReverseGeoCoder& searcher,
                                   const platform::services::ReverseGeoCodeResult& result,
                                   int errorCode) override;

  private:
    Handlers handlers_;
    platform::services::UserLocationService locService_;
    platform::services::ReverseGeoCoder geocoder_;
};

}  // namespace vomo
