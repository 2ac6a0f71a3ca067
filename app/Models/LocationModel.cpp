/*
 * Maps, archives and copies a LocationModel. keyValueTable lets the key-value mapping fill all
 * twenty-five members from a reply. encodeWithCoder and initWithCoder store and restore a keyed
 * archive of seventeen of them, with the coordinates narrowed to float by singlePrecision, while
 * copy duplicates the same seventeen at full precision. A member added to the class must be added
 * to the table, to both coder methods and to copy for all three paths to carry it.
 */
#include "app/Models/LocationModel.h"

#include <limits>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace vomo {
namespace {

// Single precision of a coordinate. A value beyond the float range (only a broken reply gives one) becomes
// an infinity explicitly, never by an undefined narrowing.
float singlePrecision(double value) {
    // Any value above the largest finite float, e.g. 1e39 against about 3.4e38, is returned as
    // positive infinity instead of being converted.
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    // In range, the value is rounded to the nearest float, which near 40 moves in steps of about
    // 0.000004, so a latitude of 39.915123456 is stored as about 39.915123.
    return static_cast<float>(value);
}

}  // namespace

const platform::foundation::KeyValueTable<LocationModel>& LocationModel::keyValueTable() {
    using M = LocationModel;
    // All twenty-five members are registered, including the eight the archive leaves out, so those
    // exist after mapping but not after an archive round trip.
    static const auto table = platform::foundation::KeyValueTable<M>()
                                  .field("province", &M::province)
                                  .field("provinceCode", &M::provinceCode)
                                  .field("city", &M::city)
                                  .field("cityCode", &M::cityCode)
                                  .field("address", &M::address)
                                  .field("addressNo", &M::addressNo)
                                  .field("cellphone", &M::cellphone)
                                  .field("cityName", &M::cityName)
                                  .field("district", &M::district)
                                  .field("districtName", &M::districtName)
                                  .field("streetName", &M::streetName)
                                  .field("isdefault", &M::isdefault)
                                  .field("memberNo", &M::memberNo)
                                  .field("provinceName", &M::provinceName)
                                  .field("realName", &M::realName)
                                  .field("addressName", &M::addressName)
                                  .field("name", &M::name)
                                  .field("parentNo", &M::parentNo)
                                  .field("sort", &M::sort)
                                  .field("treeNo", &M::treeNo)
                                  .field("status", &M::status)
                                  .field("latitude", &M::latitude)
                                  .field("longitude", &M::longitude)
                                  .field("lat", &M::lat)
                                  .field("lng", &M::lng);
    return table;
}

// Each value goes under a key equal to its member name, so the write order need not match the read
// order in initWithCoder.
void LocationModel::encodeWithCoder(platform::foundation::KeyedArchiver& coder) const {
    coder.encodeString(province, "province");
    coder.encodeString(provinceCode, "provinceCode");
    coder.encodeString(city, "city");
    coder.encodeString(cityCode, "cityCode");
    coder.encodeString(address, "address");
    coder.encodeString(addressNo, "addressNo");
    coder.encodeString(addressName, "addressName");
    coder.encodeString(name, "name");
    coder.encodeString(cellphone, "cellphone");
    coder.encodeString(realName, "realName");
    coder.encodeString(cityName, "cityName");
    coder.encodeString(district, "district");
    coder.encodeString(streetName, "streetName");
    coder.encodeString(isdefault, "isdefault");
    coder.encodeString(districtName, "districtName");
    // Stored archives hold the coordinates in single precision; readers expect exactly that.
    coder.encodeFloat(singlePrecision(latitude), "latitude");
    coder.encodeFloat(singlePrecision(longitude), "longitude");
}

// Assigns only the seventeen archived members; the eight others keep whatever the object held
// before the call, so decoding into a fresh object leaves them unset or 0.0. The coordinates come
// back at the single precision they were written in.
void LocationModel::initWithCoder(const platform::foundation::KeyedUnarchiver& coder) {
    province = coder.decodeString("province");
    provinceCode = coder.decodeString("provinceCode");
    city = coder.decodeString("city");
    cityName = coder.decodeString("cityName");
    cityCode = coder.decodeString("cityCode");
    district = coder.decodeString("district");
    districtName = coder.decodeString("districtName");
    streetName = coder.decodeString("streetName");
    address = coder.decodeString("address");
    addressNo = coder.decodeString("addressNo");
    addressName = coder.decodeString("addressName");
    name = coder.decodeString("name");
    realName = coder.decodeString("realName");
    cellphone = coder.decodeString("cellphone");
    isdefault = coder.decodeString("isdefault");
    latitude = coder.decodeFloat("latitude");
    longitude = coder.decodeFloat("longitude");
}

// Starts from a default-constructed record, so every member not assigned below keeps its default:
// nil for text, 0.0 for lat and lng.
LocationModel LocationModel::copy() const {
    LocationModel c;
    c.province = province;
    c.provinceCode = provinceCode;
    c.city = city;
    c.cityCode = cityCode;
    c.address = address;
    c.addressNo = addressNo;
    c.addressName = addressName;
    c.name = name;
    c.cellphone = cellphone;
    c.realName = realName;
    c.cityName = cityName;
    c.district = district;
    c.streetName = streetName;
    c.isdefault = isdefault;
    c.districtName = districtName;
    c.latitude = latitude;
    c.longitude = longitude;
    return c;
}

}  // namespace vomo
