/*
 * Turns an address-list reply into LocationModel records. Both listInReply and addressesInReply
 * accept "obj" either as an array or as text that holds a JSON array. Both addressesFromList
 * overloads pass through the JsonView one, so every record goes through adopt. adopt swaps any
 * region field containing "root" for its readable name and copies lat/lng into latitude/longitude.
 */
#include "app/Location/SavedAddressList.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Models/LocationModel.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace {

// A case-insensitive substring test, and an empty value is false. For example, "ROOT_3" lowercases
// to "root_3" and matches. The unsigned char cast keeps std::tolower defined for bytes above 127.
bool containsRoot(const LocationModel::Text& value) {
    if (!value) {
        return false;
    }
    std::string lower = *value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("root") != std::string::npos;
}

}  // namespace

nlohmann::json SavedAddressList::listInReply(const nlohmann::json& reply) {
    const auto& obj = platform::foundation::valueForKey(reply, "obj");
    if (obj.is_array()) {
        return obj;
    }
    if (obj.is_string()) {
        // With exceptions off, a text that fails to parse yields a discarded value, which is not
        // an array, so it falls through to the empty list.
        auto parsed = nlohmann::json::parse(obj.get_ref<const std::string&>(), nullptr, false);
        if (parsed.is_array()) {
            return parsed;
        }
    }
    return nlohmann::json::array();
}

std::vector<std::shared_ptr<LocationModel>> SavedAddressList::addressesFromList(const nlohmann::json& list) {
    return addressesFromList(platform::foundation::JsonView::of(list));
}

std::vector<std::shared_ptr<LocationModel>> SavedAddressList::addressesFromList(
    platform::foundation::JsonView list) {
    auto addresses = platform::foundation::sharedObjectArrayWithKeyValuesArray<LocationModel>(list);
    for (auto& address : addresses) {
        adopt(*address);
    }
    return addresses;
}

std::vector<std::shared_ptr<LocationModel>> SavedAddressList::addressesInReply(
    platform::foundation::JsonView reply) {
    // Arrays are mapped straight from the view, so only text needs copying into nlohmann::json.
    const auto obj = platform::foundation::valueForKey(reply, "obj");
    if (obj.isArray()) {
        return addressesFromList(obj);
    }
    if (obj.kind() == platform::foundation::JsonView::Kind::Text) {
        // The text is rewrapped under "obj" so that listInReply applies the one parsing rule used
        // for both entry points.
        nlohmann::json holder = nlohmann::json::object();
        holder["obj"] = std::string(obj.text());
        return addressesFromList(listInReply(holder));
    }
    return {};
}

void SavedAddressList::adopt(LocationModel& address) {
    if (containsRoot(address.province)) {
        address.province = address.provinceName;
    }
    if (containsRoot(address.city)) {
        address.city = address.cityName;
    }
    if (containsRoot(address.district)) {
        address.district = address.districtName;
    }
    // Copied on every record, whatever latitude/longitude held before.
    address.latitude = address.lat;
    address.longitude = address.lng;
}

}  // namespace vomo
