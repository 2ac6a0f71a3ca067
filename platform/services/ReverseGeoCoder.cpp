#include "platform/services/ReverseGeoCoder.h"

#include <cmath>

#include "platform/foundation/MainLoop.h"
#include "platform/services/MapScript.h"

namespace platform::services {

ReverseGeoCoder::ReverseGeoCoder() : alive_(std::make_shared<ReverseGeoCoder*>(this)) {}

bool ReverseGeoCoder::reverseGeoCode(LocationCoordinate2D point) {
    bool valid = std::isfinite(point.latitude) && std::isfinite(point.longitude) &&
                 std::abs(point.latitude) <= 90 && std::abs(point.longitude) <= 180;
    if (!valid || MapScript::shared().reverseGeoCodeSendFails()) {
        return false;
    }
    lastPoint_ = point;
    // The answer is taken when the request is sent, as a server would answer the world as it was then.
    auto [result, code] = MapScript::shared().reverseGeoCode(point);
    foundation::MainLoop::main().post(
        [weak = std::weak_ptr<ReverseGeoCoder*>(alive_), result = std::move(result), code = code] {
            auto alive = weak.lock();
            if (alive && (*alive)->delegate_ != nullptr) {
                (*alive)->delegate_->onGetReverseGeoCodeResult(**alive, result, code);
            }
        });
    return true;
}

}  // namespace platform::services
