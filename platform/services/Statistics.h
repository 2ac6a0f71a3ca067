#pragma once

#include <string>

namespace platform::services {

/// The usage statistics library. The app only configures and starts it at launch; the stand-in records
/// what it was given and sends nothing. One per process.
class Statistics {
  public:
    static Statistics& shared();

    void setAppVersion(const std::string& version) { appVersion_ = version; }
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    void startWithAppkey(const std::string& appId);

    const std::string& appVersion() const { return appVersion_; }
    bool logEnabled() const { return logEnabled_; }
    const std::string& appId() const { return appId_; }
    bool started() const { return started_; }
    void reset();

  private:
    std::string appVersion_;
    bool logEnabled_ = false;
    std::string appId_;
    bool started_ = false;
};

}  // namespace platform::services
