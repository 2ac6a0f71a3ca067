#pragma once

#include <string>

namespace platform::services {

/// The second map service's registration: the app only gives it its key at launch. One per process.
class AMapServices {
  public:
    static AMapServices& sharedServices();

    void setApiKey(const std::string& key) { apiKey_ = key; }
    const std::string& apiKey() const { return apiKey_; }

  private:
    std::string apiKey_;
};

}  // namespace platform::services
