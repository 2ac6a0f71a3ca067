#pragma once

#include <optional>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::services {

class LocationManager;

/// Authorisation statuses as the system reports them.
enum LocationAuthorizationStatus : int {
    kAuthorizationStatusNotDetermined = 0,
    kAuthorizationStatusRestricted = 1,
    kAuthorizationStatusDenied = 2,
    kAuthorizationStatusAuthorizedAlways = 3,
    kAuthorizationStatusAuthorizedWhenInUse = 4,
};

/// The phone's location settings as the system keeps them: whether location services are on and what the
/// shopper allowed this app. Tests and the terminal driver play the shopper here (change the permission on
/// the settings page, answer the permission prompt); every live `LocationManager` hears of each change on a
/// later turn of the main loop, as the system tells apps asynchronously. One per process.
class LocationSystem {
  public:
    static LocationSystem& shared();

    int authorizationStatus() const { return status_; }
    bool locationServicesEnabled() const { return servicesEnabled_; }
    /// The shopper changes the permission; every manager's delegate is told when it differs.
    void setAuthorizationStatus(int status);
    void setLocationServicesEnabled(bool enabled);
    /// How the shopper will answer the next permission prompt; nullopt leaves a prompt open (the default),
    /// to be answered later with `setAuthorizationStatus`.
    void setPromptAnswer(std::optional<int> status) { promptAnswer_ = status; }
    /// Whether a prompt was shown and is still unanswered.
    bool promptShowing() const { return promptShowing_; }
    /// How many times an app asked for when-in-use permission.
    int whenInUseRequestCount() const { return whenInUseRequests_; }
    /// The system fails to locate: every manager's delegate gets the error on a later turn.
    void failWithError(const foundation::Error& error);
    /// Back to a fresh install: status not determined, services on, no prompt, no answer scripted.
    void reset();

    /// Whether an app with this status may be given positions.
    bool mayLocate() const;

  private:
    friend class LocationManager;
    void add(LocationManager* manager);
    void remove(LocationManager* manager);
    /// A manager asked for permission (or started updates, which asks on older systems).
    void requestWhenInUse();

    int status_ = kAuthorizationStatusNotDetermined;
    bool servicesEnabled_ = true;
    std::optional<int> promptAnswer_;
    bool promptShowing_ = false;
    int whenInUseRequests_ = 0;
    std::vector<LocationManager*> managers_;
};

}  // namespace platform::services
