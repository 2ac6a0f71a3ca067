/*
 * Reports the phone's position to a delegate on a later main-loop turn, skipping moves shorter
 * than the distance filter. Start and stop flip running_, bump generation_ and register or
 * unregister the service with MapScript. positionChanged, reachable from the friend MapScript,
 * queues another report. Each report is a posted closure holding only a weak handle to alive_, so
 * it does nothing once the service is destroyed, stopped or restarted.
 */
#include "platform/services/UserLocationService.h"

#include "platform/foundation/MainLoop.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"

namespace platform::services {
namespace {
constexpr const char* kLocationErrorDomain = "kCLErrorDomain";
constexpr long kLocationUnknown = 0;
constexpr long kLocationDenied = 1;
}  // namespace

// alive_ is the only strong owner of this back-pointer; when the service dies it is released, and
// every queued closure's lock() then fails.
UserLocationService::UserLocationService() : alive_(std::make_shared<UserLocationService*>(this)) {}

UserLocationService::~UserLocationService() {
    MapScript::shared().removeRunning(this);
}

void UserLocationService::startUserLocationService() {
    // Counted before the running check, so a start while already running still counts.
    ++startCount_;
    if (running_) {
        return;
    }
    running_ = true;
    // A report queued before a stop-then-start carries the old generation and is dropped, so only
    // reports from this run reach the delegate.
    ++generation_;
    // Clearing the last report makes the first report of each run bypass the distance filter.
    lastReported_.reset();
    MapScript::shared().addRunning(this);
    scheduleReport();
}

void UserLocationService::stopUserLocationService() {
    running_ = false;
    // Bumped here too, so a stop followed by a quick start still drops reports queued before the
    // stop.
    ++generation_;
    MapScript::shared().removeRunning(this);
}

void UserLocationService::positionChanged() {
    scheduleReport();
}

void UserLocationService::scheduleReport() {
    foundation::MainLoop::main().post([weak = std::weak_ptr<UserLocationService*>(alive_),
                                       generation = generation_] {
        auto alive = weak.lock();
        if (!alive) {
            return;
        }
        UserLocationService& self = **alive;
        if (!self.running_ || self.generation_ != generation || self.delegate_ == nullptr) {
            return;
        }
        const auto& script = MapScript::shared();
        // Permission is checked first, so a refusal is reported with code 1 even when a position
        // is known.
        if (!LocationSystem::shared().mayLocate()) {
            self.delegate_->didFailToLocateUserWithError(
                self, foundation::Error{kLocationErrorDomain, kLocationDenied,
                                        "The shopper did not allow locating."});
            return;
        }
        // A scripted error wins over a known position; with neither an error nor a position, the
        // failure uses code 0.
        if (script.locateError() || !script.userPosition()) {
            auto error = script.locateError().value_or(
                foundation::Error{kLocationErrorDomain, kLocationUnknown, "The position is unknown."});
            self.delegate_->didFailToLocateUserWithError(self, error);
            return;
        }
        auto position = *script.userPosition();
        // Failures never update lastReported_, and skipped moves don't either. With a 10 m filter,
        // a 6 m move is skipped, and a second 6 m move in the same direction (12 m from the last
        // report) is reported.
        if (self.lastReported_ && distanceInMeters(*self.lastReported_, position) < self.distanceFilter_) {
            return;
        }
        self.lastReported_ = position;
        self.delegate_->didUpdateUserLocation(self, UserLocation{position});
    });
}

}  // namespace platform::services
