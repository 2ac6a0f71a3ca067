#pragma once

#include <memory>
#include <string>

namespace platform::services {

/// The map service's account-level call-backs.
class MapGeneralDelegate {
  public:
    virtual ~MapGeneralDelegate() = default;
    /// 0 when the service is reachable.
    virtual void onGetNetworkState(int state) = 0;
    /// 0 when the key was accepted.
    virtual void onGetPermissionState(int state) = 0;
};

/// The map service's manager, started once at launch with the app's key. A start with an empty key is
/// refused (returns false, no call-backs). An accepted start reports the network state and then the
/// permission state to the general delegate on a later turn of the main loop; both are 0 unless a test
/// scripts otherwise. The delegate is not owned; reports pending at destruction are dropped.
class MapManager {
  public:
    MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    bool start(const std::string& key, MapGeneralDelegate* delegate);
    bool started() const { return started_; }
    const std::string& key() const { return key_; }

    /// The states the next accepted start reports (a test scripts an unreachable service or a rejected key).
    static void setReportedStates(int networkState, int permissionState);

  private:
    bool started_ = false;
    std::string key_;
    std::shared_ptr<MapManager*> alive_;
};

}  // namespace platform::services
