#pragma once

#include <memory>
#include <optional>

#include "platform/services/LocationCoordinate.h"
#include "platform/services/MapRecords.h"

namespace platform::services {

class ReverseGeoCoder;

class ReverseGeoCoderDelegate {
  public:
    virtual ~ReverseGeoCoderDelegate() = default;
    virtual void onGetReverseGeoCodeResult(ReverseGeoCoder& searcher, const ReverseGeoCodeResult& result,
                                           int errorCode) = 0;
};

/// The map service's reverse geocoder: resolves one point to an address and the places around it. Answers
/// come from `MapScript` on a later turn of the main loop, to the delegate set at that time. The delegate
/// is not owned; answers pending when it is cleared or the geocoder is destroyed are dropped.
class ReverseGeoCoder {
  public:
    ReverseGeoCoder();
    ReverseGeoCoder(const ReverseGeoCoder&) = delete;
    ReverseGeoCoder& operator=(const ReverseGeoCoder&) = delete;

    void setDelegate(ReverseGeoCoderDelegate* delegate) { delegate_ = delegate; }
    ReverseGeoCoderDelegate* delegate() const { return delegate_; }

    /// Returns whether the request was sent; when it was not, no answer comes.
    bool reverseGeoCode(LocationCoordinate2D point);
    /// The point of the last request that was sent.
    const std::optional<LocationCoordinate2D>& lastPoint() const { return lastPoint_; }

  private:
    ReverseGeoCoderDelegate* delegate_ = nullptr;
    std::optional<LocationCoordinate2D> lastPoint_;
    std::shared_ptr<ReverseGeoCoder*> alive_;
};

}  // namespace platform::services
