/*
 * Holds the permission state and a pointer to every live `LocationManager`. Changes fan out to
 * those managers, which post their own reports; managers add and remove themselves.
 */
#include "platform/services/LocationSystem.h"

#include <algorithm>

#include "platform/services/LocationManager.h"

namespace platform::services {

LocationSystem& LocationSystem::shared() {
    static LocationSystem system;
    return system;
}

void LocationSystem::setAuthorizationStatus(int status) {
    // Any answer closes an open prompt, even one that keeps the status; only a real change is
    // reported.
    promptShowing_ = false;
    if (status == status_) {
        return;
    }
    status_ = status;
    for (auto* manager : managers_) {
        manager->reportStatus();
    }
}

void LocationSystem::setLocationServicesEnabled(bool enabled) {
    servicesEnabled_ = enabled;
}

void LocationSystem::failWithError(const foundation::Error& error) {
    for (auto* manager : managers_) {
        manager->reportFailure(error);
    }
}

void LocationSystem::reset() {
    // Registered managers stay registered and are not told of the reset status.
    status_ = kAuthorizationStatusNotDetermined;
    servicesEnabled_ = true;
    promptAnswer_.reset();
    promptShowing_ = false;
    whenInUseRequests_ = 0;
}

bool LocationSystem::mayLocate() const {
    // Not determined still counts as allowed here.
    return servicesEnabled_ && status_ != kAuthorizationStatusRestricted &&
           status_ != kAuthorizationStatusDenied;
}

void LocationSystem::add(LocationManager* manager) {
    managers_.push_back(manager);
}

void LocationSystem::remove(LocationManager* manager) {
    std::erase(managers_, manager);
}

void LocationSystem::requestWhenInUse() {
    // Counted before any check, so requests that show no prompt count too.
    ++whenInUseRequests_;
    // The system prompts only while the shopper has not decided, and never with location services off.
    if (status_ != kAuthorizationStatusNotDetermined || !servicesEnabled_) {
        return;
    }
    if (promptAnswer_) {
        // A scripted answer applies at once and stays for later prompts; managers still hear of it
        // on a later turn.
        setAuthorizationStatus(*promptAnswer_);
    } else {
        promptShowing_ = true;
    }
}

}  // namespace platform::services
