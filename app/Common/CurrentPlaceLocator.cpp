/*
 * Wraps the map service's user-location service and reverse geocoder behind four optional
 * handlers, acting as the delegate of both. A position update stops locating, reports the point
 * and sends its reverse geocode at once. Geocode answers, from that fix or from `reverseGeoCode`,
 * go to `geocoded` unchanged. `cancel`, which the destructor also runs, stops locating and
 * detaches both delegates so that no callback reaches a dead locator. Static helpers turn a
 * geocode result into a delivery place and ask the system for leave to locate.
 */
#include "app/Common/CurrentPlaceLocator.h"

#include <algorithm>
#include <cctype>

#include "app/Models/LocationModel.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace services = platform::services;

namespace {

std::string asciiLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Maps an empty string to no value, so a missing part of the address is left unset in the place.
std::optional<std::string> textUnlessEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

CurrentPlaceLocator::CurrentPlaceLocator(Handlers handlers) : handlers_(std::move(handlers)) {
    locService_.setDistanceFilter(1.0);
    locService_.setDelegate(this);
    geocoder_.setDelegate(this);
}

// Detaching the delegates in `cancel` is what keeps answers pending at destruction from arriving.
CurrentPlaceLocator::~CurrentPlaceLocator() {
    cancel();
}

void CurrentPlaceLocator::cancel() {
    locService_.stopUserLocationService();
    locService_.setDelegate(nullptr);
    geocoder_.setDelegate(nullptr);
}

void CurrentPlaceLocator::start() {
    locService_.startUserLocationService();
}

void CurrentPlaceLocator::stop() {
    locService_.stopUserLocationService();
}

bool CurrentPlaceLocator::reverseGeoCode(services::LocationCoordinate2D point) {
    return geocoder_.reverseGeoCode(point);
}

void CurrentPlaceLocator::didUpdateUserLocation(services::UserLocationService& service,
                                                const services::UserLocation& location) {
    // Stopping first makes each start yield one fix, even if the service would report again.
    service.stopUserLocationService();
    const auto point = location.coordinate;
    if (handlers_.located) {
        handlers_.located(point);
    }
    // The geocode is sent after `located`, so the owner sees the point before it learns whether
    // its lookup was accepted.
    const bool accepted = geocoder_.reverseGeoCode(point);
    if (handlers_.geocodeSent) {
        handlers_.geocodeSent(accepted);
    }
}

void CurrentPlaceLocator::didFailToLocateUserWithError(services::UserLocationService& /*service*/,
                                                       const platform::foundation::Error& error) {
    if (handlers_.failed) {
        handlers_.failed(error);
    }
}

void CurrentPlaceLocator::onGetReverseGeoCodeResult(services::ReverseGeoCoder& /*searcher*/,
                                                    const services::ReverseGeoCodeResult& result,
                                                    int errorCode) {
    if (handlers_.geocoded) {
        handlers_.geocoded(result, errorCode);
    }
}

std::string CurrentPlaceLocator::cityOf(const services::MapAddressComponent& detail) {
    // Both sides are lowercased by ASCII only, so the match is a plain substring search; a hit
    // returns the district in place of the city.
    return asciiLowered(detail.city).find(asciiLowered("县级行政单位")) != std::string::npos ? detail.district
                                                                                             : detail.city;
}

std::shared_ptr<LocationModel> CurrentPlaceLocator::locatedPlace(
    const services::ReverseGeoCodeResult& result) {
    const auto& detail = result.addressDetail;
    auto place = std::make_shared<LocationModel>();
    place->province = textUnlessEmpty(detail.province);
    place->city = cityOf(detail);
    place->cityCode = textUnlessEmpty(detail.city);
    place->district = textUnlessEmpty(detail.district);
    place->streetName = textUnlessEmpty(detail.streetName);
    // The first place of interest names the location, else the formatted address; the same text
    // fills all three name fields.
    const std::string& name = result.poiList.empty() ? result.address : result.poiList.front().name;
    place->address = name;
    place->addressName = name;
    place->name = name;
    place->latitude = result.location.latitude;
    place->longitude = result.location.longitude;
    return place;
}

void CurrentPlaceLocator::askForPermission(platform::services::LocationManager& manager) {
    const double version =
        platform::foundation::doubleValue(platform::foundation::Device::current().systemVersion);
    // A version read as 7.x starts the updates and stops them at once; below 7 nothing is asked.
    if (version >= 8) {
        manager.requestWhenInUseAuthorization();
    } else if (version >= 7) {
        manager.startUpdatingLocation();
        manager.stopUpdatingLocation();
    }
}

}  // namespace vomo
