#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/foundation/JsonView.h"

namespace vomo {

class LocationModel;

/// Reads the member's saved delivery addresses out of an address-list reply, the way every screen that
/// lists them does. Class operations only.
class SavedAddressList {
  public:
    SavedAddressList() = delete;

    /// The list under "obj": an array as it is, or a text holding a JSON array; anything else (no "obj",
    /// a text that does not parse, a dictionary) is an empty list.
    static nlohmann::json listInReply(const nlohmann::json& reply);
    /// One record per dictionary of `list`, in order, each fixed up by `adopt`.
    static std::vector<std::shared_ptr<LocationModel>> addressesFromList(const nlohmann::json& list);
    static std::vector<std::shared_ptr<LocationModel>> addressesFromList(platform::foundation::JsonView list);
    /// The records of the list `listInReply` finds in `reply`, mapped straight from the reply's view (a
    /// list held in a text is parsed as `listInReply` does).
    static std::vector<std::shared_ptr<LocationModel>> addressesInReply(platform::foundation::JsonView reply);
    /// The back end names a region it only knows by its tree root "root..." in `province`, `city` or
    /// `district`; the readable name then comes from `provinceName`, `cityName` or `districtName`. Also
    /// copies the saved coordinates `lat`/`lng` into `latitude`/`longitude`.
    static void adopt(LocationModel& address);
};

}  // namespace vomo
