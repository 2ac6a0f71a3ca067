#pragma once

#include <memory>

namespace vomo {

class LocationModel;

/// Told which place the shopper picked on the map picker; the picker pops itself right after.
class SelectAddressByMapDelegate {
  public:
    virtual ~SelectAddressByMapDelegate() = default;
    virtual void selectAddressByMapPoiCellClick(const std::shared_ptr<LocationModel>& model) = 0;
};

}  // namespace vomo
