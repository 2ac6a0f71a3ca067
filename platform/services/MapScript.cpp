#include "platform/services/MapScript.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/UserLocationService.h"

namespace platform::services {
namespace {

constexpr const char* kDomain = "MapScript";
constexpr double kAddressRadius = 5000;
constexpr double kNearbyRadius = 1000;
constexpr std::size_t kNearbyMax = 10;

foundation::Error placesError(const std::string& what) {
    return foundation::Error{kDomain, 1, what};
}

std::string text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<LocationCoordinate2D> point(const nlohmann::json& object) {
    auto lat = object.find("latitude");
    auto lng = object.find("longitude");
    if (lat == object.end() || lng == object.end() || !lat->is_number() || !lng->is_number()) {
        return std::nullopt;
    }
    LocationCoordinate2D p{lat->get<double>(), lng->get<double>()};
    if (p.latitude < -90 || p.latitude > 90 || p.longitude < -180 || p.longitude > 180) {
        return std::nullopt;
    }
    return p;
}

bool contains(const std::string& haystack, const std::string& needle) {
    return !needle.empty() && haystack.find(needle) != std::string::npos;
}

MapPoiInfo poiOf(const MapPlace& place) {
    return MapPoiInfo{place.name, place.address, place.detail.city, place.point};
}

}  // namespace

MapScript& MapScript::shared() {
    static MapScript script;
    return script;
}

void MapScript::setUserPosition(std::optional<LocationCoordinate2D> position) {
    position_ = position;
    for (auto* service : running_) {
        service->positionChanged();
    }
}

void MapScript::setReverseGeoCodeResult(std::optional<ReverseGeoCodeResult> result, int errorCode) {
    if (result) {
        geoCodeResult_.emplace(std::move(*result), errorCode);
    } else {
        geoCodeResult_.reset();
    }
}

void MapScript::setPoiResult(std::optional<PoiResult> result, int errorCode) {
    if (result) {
        poiResult_.emplace(std::move(*result), errorCode);
    } else {
        poiResult_.reset();
    }
}

std::optional<foundation::Error> MapScript::loadPlacesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return placesError("cannot read places file " + path);
    }
    std::ostringstream all;
    all << in.rdbuf();
    return loadPlacesJson(all.str());
}

std::optional<foundation::Error> MapScript::loadPlacesJson(const std::string& text_) {
    auto doc = nlohmann::json::parse(text_, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return placesError("places file is not a JSON object");
    }
    std::optional<LocationCoordinate2D> position;
    if (auto it = doc.find("position"); it != doc.end()) {
        position = it->is_object() ? point(*it) : std::nullopt;
        if (!position) {
            return placesError("\"position\" needs a latitude and a longitude in range");
        }
    }
    auto list = doc.find("places");
    if (list == doc.end() || !list->is_array()) {
        return placesError("places file needs a \"places\" array");
    }
    std::vector<MapPlace> loaded;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& item = (*list)[i];
        auto where = item.is_object() ? point(item) : std::nullopt;
        if (!where || text(item, "name").empty()) {
            return placesError("place " + std::to_string(i) +
                               " needs a name, a latitude and a longitude in range");
        }
        MapPlace place;
        place.name = text(item, "name");
        place.address = text(item, "address");
        place.detail = MapAddressComponent{text(item, "province"), text(item, "city"), text(item, "district"),
                                           text(item, "streetName"), text(item, "streetNumber")};
        place.point = *where;
        loaded.push_back(std::move(place));
    }
    places_ = std::move(loaded);
    if (position) {
        setUserPosition(position);
    }
    return std::nullopt;
}

std::pair<ReverseGeoCodeResult, int> MapScript::reverseGeoCode(LocationCoordinate2D at) const {
    if (geoCodeResult_) {
        auto answer = *geoCodeResult_;
        return answer;
    }
    ReverseGeoCodeResult result;
    result.location = at;
    std::vector<std::pair<double, const MapPlace*>> byDistance;
    for (const auto& place : places_) {
        byDistance.emplace_back(distanceInMeters(at, place.point), &place);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (byDistance.empty() || byDistance.front().first > kAddressRadius) {
        return {result, kMapSearchResultNotFound};
    }
    const MapPlace& nearest = *byDistance.front().second;
    result.addressDetail = nearest.detail;
    const auto& d = nearest.detail;
    result.address = d.province + d.city + d.district + d.streetName + d.streetNumber;
    if (result.address.empty()) {
        result.address = nearest.address.empty() ? nearest.name : nearest.address;
    }
    for (const auto& [distance, place] : byDistance) {
        if (distance > kNearbyRadius || result.poiList.size() == kNearbyMax) {
            break;
        }
        result.poiList.push_back(poiOf(*place));
    }
    return {result, kMapSearchNoError};
}

std::pair<PoiResult, int> MapScript::searchInCity(const std::string& city, const std::string& keyword,
                                                  int pageIndex, int pageCapacity) const {
    if (poiResult_) {
        auto answer = *poiResult_;
        return answer;
    }
    std::vector<MapPoiInfo> found;
    for (const auto& place : places_) {
        const std::string& placeCity = place.detail.city;
        bool inCity = contains(placeCity, city) || contains(city, placeCity);
        if (inCity && (contains(place.name, keyword) || contains(place.address, keyword))) {
            found.push_back(poiOf(place));
        }
    }
    PoiResult result;
    result.pageIndex = pageIndex;
    result.totalPoiNum = static_cast<int>(found.size());
    if (pageCapacity > 0) {
        result.pageNum = (result.totalPoiNum + pageCapacity - 1) / pageCapacity;
        std::size_t first =
            static_cast<std::size_t>(std::max(pageIndex, 0)) * static_cast<std::size_t>(pageCapacity);
        for (std::size_t i = first;
             i < found.size() && result.poiInfoList.size() < static_cast<std::size_t>(pageCapacity); ++i) {
            result.poiInfoList.push_back(found[i]);
        }
    }
    result.currPoiNum = static_cast<int>(result.poiInfoList.size());
    return {result, found.empty() ? kMapSearchResultNotFound : kMapSearchNoError};
}

void MapScript::reset() {
    position_.reset();
    locateError_.reset();
    geoCodeResult_.reset();
    poiResult_.reset();
    geoCodeSendFails_ = false;
    poiSendFails_ = false;
    places_.clear();
}

void MapScript::addRunning(UserLocationService* service) {
    if (std::find(running_.begin(), running_.end(), service) == running_.end()) {
        running_.push_back(service);
    }
}

void MapScript::removeRunning(UserLocationService* service) {
    std::erase(running_, service);
}

}  // namespace platform::services
