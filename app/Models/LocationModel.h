#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One place: the current delivery location every location-dependent request sends, a place found by
/// reverse geocoding or place search, a served city, or a member's saved delivery address. Texts are kept as
/// the back end or the geocoder gives them (codes are text too); an unset text is nil, unset coordinates
/// are 0.0. `latitude` and `longitude` are BD-09 degrees; `lat` and `lng` are a saved address's coordinates
/// as the address list reply gives them, which the address screens copy over after mapping.
///
/// Built from reply dictionaries by the key-value mapping (every field from the key of its own name). Its
/// archive holds fifteen texts and the two coordinates narrowed to single precision; `provinceName`,
/// `memberNo`, `parentNo`, `sort`, `treeNo`, `status`, `lat` and `lng` are not archived.
class LocationModel : public platform::foundation::Archivable {
  public:
    using Text = std::optional<std::string>;

    Text province;
    Text provinceCode;
    Text city;
    Text cityCode;
    Text address;
    Text addressNo;
    Text cellphone;
    Text cityName;
    Text district;
    Text districtName;
    Text streetName;
    Text isdefault;
    Text memberNo;
    Text provinceName;
    Text realName;
    Text addressName;
    Text name;
    Text parentNo;
    Text sort;
    Text treeNo;
    Text status;
    double latitude = 0;
    double longitude = 0;
    double lat = 0;
    double lng = 0;

    static const platform::foundation::KeyValueTable<LocationModel>& keyValueTable();

    std::string archiveClassName() const override { return "LocationModel"; }
    void encodeWithCoder(platform::foundation::KeyedArchiver& coder) const override;
    void initWithCoder(const platform::foundation::KeyedUnarchiver& coder) override;

    /// The record's own copy: the fifteen archived texts and the two coordinates at full precision. The
    /// fields that are not archived are left unset, as in a record read back from its archive.
    LocationModel copy() const;
};

}  // namespace vomo
