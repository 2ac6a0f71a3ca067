#pragma once

#include <memory>

#include "platform/foundation/Error.h"

namespace platform::services {

class LocationManager;

/// What the system tells a location manager's owner.
class LocationManagerDelegate {
  public:
    virtual ~LocationManagerDelegate() = default;
    /// Once after the manager is made, and again after each change of the permission.
    virtual void didChangeAuthorizationStatus(LocationManager& manager, int status) = 0;
    virtual void didFailWithError(LocationManager& manager, const foundation::Error& error) = 0;
};

/// The system's location manager, used by the app to learn and ask for the location permission (the map
/// service does the locating). Made with a delegate, it reports the current status on a later turn of the
/// main loop, then again whenever `LocationSystem` changes it. The delegate is not owned;
/// `setDelegate(nullptr)` stops all calls, and reports still pending when the manager is destroyed are
/// dropped.
class LocationManager {
  public:
    explicit LocationManager(LocationManagerDelegate* delegate = nullptr);
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    void setDelegate(LocationManagerDelegate* delegate) { delegate_ = delegate; }
    LocationManagerDelegate* delegate() const { return delegate_; }

    /// Asks the shopper for permission while in use; the answer arrives as a status change.
    void requestWhenInUseAuthorization();
    /// Older systems ask for permission when updates start; this manager delivers no positions itself.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool updatingLocation() const { return updating_; }

    static int authorizationStatus();
    static bool locationServicesEnabled();

  private:
    friend class LocationSystem;
    void reportStatus();
    void reportFailure(const foundation::Error& error);

    LocationManagerDelegate* delegate_;
    bool updating_ = false;
    std::shared_ptr<LocationManager*> alive_;
};

}  // namespace platform::services
