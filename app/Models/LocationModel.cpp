#include "app/Models/LocationModel.h"

namespace vomo {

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
