#pragma once

#include "app/Mall/MallField.h"

namespace vomo {

/// What the mall's region records have in common: a region's code and name, a province's code and name.
/// The records fill the fields their level has; `geoRegionCode` is filled by none.
class QKB2CAddresBaseModel {
  public:
    MallField geoRegionCode;
    MallField geoRegionName;
    MallField provinceCode;
    MallField provinceName;
};

}  // namespace vomo
