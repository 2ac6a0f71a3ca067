/*
 * Passes permission requests to `LocationSystem` and delivers its reports to the delegate on a
 * later turn of the main loop. The manager registers with the system when made and leaves when
 * destroyed. Each posted report holds only a weak reference to `alive_`, which dies with the
 * manager, so reports queued before destruction find nothing and are dropped.
 */
#include "platform/services/LocationManager.h"

#include "platform/foundation/MainLoop.h"
#include "platform/services/LocationSystem.h"

namespace platform::services {

LocationManager::LocationManager(LocationManagerDelegate* delegate)
    : delegate_(delegate), alive_(std::make_shared<LocationManager*>(this)) {
    LocationSystem::shared().add(this);
    // Reports the starting status on a later turn, even if the status never changes.
    reportStatus();
}

LocationManager::~LocationManager() {
    LocationSystem::shared().remove(this);
}

void LocationManager::requestWhenInUseAuthorization() {
    LocationSystem::shared().requestWhenInUse();
}

void LocationManager::startUpdatingLocation() {
    // Only sets the flag and asks for permission; no positions come from here.
    updating_ = true;
    LocationSystem::shared().requestWhenInUse();
}

void LocationManager::stopUpdatingLocation() {
    updating_ = false;
}

int LocationManager::authorizationStatus() {
    return LocationSystem::shared().authorizationStatus();
}

bool LocationManager::locationServicesEnabled() {
    return LocationSystem::shared().locationServicesEnabled();
}

void LocationManager::reportStatus() {
    // Each change is reported with the status it set, so two quick changes arrive as two distinct reports.
    foundation::MainLoop::main().post([weak = std::weak_ptr<LocationManager*>(alive_),
                                       status = LocationSystem::shared().authorizationStatus()] {
        auto alive = weak.lock();
        if (!alive) {
            return;
        }
        LocationManager& self = **alive;
        // The delegate is read when the report runs, not when it is posted, so clearing it in
        // between drops the report.
        if (self.delegate_ != nullptr) {
            self.delegate_->didChangeAuthorizationStatus(self, status);
        }
    });
}

void LocationManager::reportFailure(const foundation::Error& error) {
    foundation::MainLoop::main().post([weak = std::weak_ptr<LocationManager*>(alive_), error] {
        auto alive = weak.lock();
        if (!alive) {
            return;
        }
        LocationManager& self = **alive;
        if (self.delegate_ != nullptr) {
            self.delegate_->didFailWithError(self, error);
        }
    });
}

}  // namespace platform::services
