/*
 * Checks a city search, remembers it, gets its answer from MapScript at once and posts delivery to
 * the main loop, where it reaches the delegate set at that later turn.
 */
#include "platform/services/PoiSearch.h"

#include "platform/foundation/MainLoop.h"
#include "platform/services/MapScript.h"

namespace platform::services {

// Posted answers hold alive_ only weakly, so destroying the search makes their lock fail and drops
// them.
PoiSearch::PoiSearch() : alive_(std::make_shared<PoiSearch*>(this)) {}

bool PoiSearch::poiSearchInCity(const CitySearchOption& option) {
    if (option.city.empty() || option.keyword.empty() || option.pageIndex < 0 || option.pageCapacity < 1 ||
        MapScript::shared().poiSearchSendFails()) {
        return false;
    }
    lastOption_ = option;
    auto [result, code] =
        MapScript::shared().searchInCity(option.city, option.keyword, option.pageIndex, option.pageCapacity);
    foundation::MainLoop::main().post(
        [weak = std::weak_ptr<PoiSearch*>(alive_), result = std::move(result), code = code] {
            auto alive = weak.lock();
            if (alive && (*alive)->delegate_ != nullptr) {
                (*alive)->delegate_->onGetPoiResult(**alive, result, code);
            }
        });
    return true;
}

}  // namespace platform::services
