#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/MapRecords.h"

namespace platform::services {

class PoiSearch;

/// A search for places by keyword within one city.
struct CitySearchOption {
    std::string city;
    std::string keyword;
    int pageIndex = 0;
    int pageCapacity = 10;
};

class PoiSearchDelegate {
  public:
    virtual ~PoiSearchDelegate() = default;
    virtual void onGetPoiResult(PoiSearch& searcher, const PoiResult& result, int errorCode) = 0;
};

/// The map service's place search. Answers come from `MapScript` on a later turn of the main loop, to the
/// delegate set at that time. The delegate is not owned; answers pending when it is cleared or the search
/// is destroyed are dropped.
class PoiSearch {
  public:
    PoiSearch();
    PoiSearch(const PoiSearch&) = delete;
    PoiSearch& operator=(const PoiSearch&) = delete;

    void setDelegate(PoiSearchDelegate* delegate) { delegate_ = delegate; }
    PoiSearchDelegate* delegate() const { return delegate_; }

    /// Returns whether the request was sent: it is not with an empty city or keyword, a negative page or
    /// a capacity below 1, nor while sending is scripted to fail.
    bool poiSearchInCity(const CitySearchOption& option);
    const std::optional<CitySearchOption>& lastOption() const { return lastOption_; }

  private:
    PoiSearchDelegate* delegate_ = nullptr;
    std::optional<CitySearchOption> lastOption_;
    std::shared_ptr<PoiSearch*> alive_;
};

}  // namespace platform::services
