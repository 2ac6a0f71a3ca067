#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/services/LocationCoordinate.h"

namespace platform::services {

class UserLocationService;

/// The phone's position as the map service reports it.
struct UserLocation {
    LocationCoordinate2D coordinate;
};

class UserLocationServiceDelegate {
  public:
    virtual ~UserLocationServiceDelegate() = default;
    virtual void didUpdateUserLocation(UserLocationService& service, const UserLocation& location) = 0;
    virtual void didFailToLocateUserWithError(UserLocationService& service,
                                              const foundation::Error& error) = 0;
};

/// The map service's locator. Once started it reports the phone's position (from `MapScript`) on a later
/// turn of the main loop, and again whenever the position moves by at least the distance filter, until it
/// is stopped. Without a position, with locating failing, or when the shopper has not allowed locating
/// (`LocationSystem`), it reports a failure in the "kCLErrorDomain" domain instead (code 1 for a refused
/// permission, 0 otherwise). The delegate is not owned; reports pending at a stop, a delegate change to
/// null or destruction are dropped.
class UserLocationService {
  public:
    UserLocationService();
    ~UserLocationService();
    UserLocationService(const UserLocationService&) = delete;
    UserLocationService& operator=(const UserLocationService&) = delete;

    void setDelegate(UserLocationServiceDelegate* delegate) { delegate_ = delegate; }
    UserLocationServiceDelegate* delegate() const { return delegate_; }
    /// Metres the position must move before a new report; 0 or less reports every move.
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }
    double distanceFilter() const { return distanceFilter_; }

    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return running_; }
    /// How many times it was started (tests check that a screen did or did not start it).
    int startCount() const { return startCount_; }

  private:
    friend class MapScript;
    void positionChanged();
    void scheduleReport();

    UserLocationServiceDelegate* delegate_ = nullptr;
    double distanceFilter_ = 0;
    bool running_ = false;
    int startCount_ = 0;
    std::uint64_t generation_ = 0;
    std::optional<LocationCoordinate2D> lastReported_;
    std::shared_ptr<UserLocationService*> alive_;
};

}  // namespace platform::services
