#include "platform/services/MapManager.h"

#include "platform/foundation/MainLoop.h"

namespace platform::services {
namespace {
int gNetworkState = 0;
int gPermissionState = 0;
}  // namespace

MapManager::MapManager() : alive_(std::make_shared<MapManager*>(this)) {}

void MapManager::setReportedStates(int networkState, int permissionState) {
    gNetworkState = networkState;
    gPermissionState = permissionState;
}

bool MapManager::start(const std::string& key, MapGeneralDelegate* delegate) {
    if (key.empty()) {
        return false;
    }
    started_ = true;
    key_ = key;
    if (delegate != nullptr) {
        foundation::MainLoop::main().post([weak = std::weak_ptr<MapManager*>(alive_), delegate,
                                           network = gNetworkState, permission = gPermissionState] {
            if (weak.lock()) {
                delegate->onGetNetworkState(network);
                delegate->onGetPermissionState(permission);
            }
        });
    }
    return true;
}

}  // namespace platform::services
