/*
 * Finds the machine's network status on a timer of the main loop and reports it to one handler.
 * `startMonitoring` posts a first look that always reports, then schedules a repeating timer whose
 * looks report only changes. Both hold a weak reference to `Impl`, so they stop with the monitor.
 * The status comes from a replaceable probe, by default a scan of the network interfaces.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/foundation/LoopActivity.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"

namespace platform::net {

struct Reachability::Impl : std::enable_shared_from_this<Reachability::Impl> {
    ChangeHandler handler;
    StatusProbe probe = &Reachability::probeInterfaces;
    ReachabilityStatus status = ReachabilityStatus::Unknown;
    std::shared_ptr<foundation::Timer> timer;
    // The id of the posted first look, or 0 when none is pending. The task sets it back to 0 when
    // it runs, so stopping does not cancel a task that has already run.
    foundation::MainLoop::TaskId firstLook = 0;
    bool monitoring = false;

    // With `always` the handler is called even when the status is unchanged. The status is stored
    // before the call, so a handler that reads `networkReachabilityStatus` sees the new value. A
    // null probe gives Unknown.
    void look(bool always) {
        ReachabilityStatus found = probe ? probe() : ReachabilityStatus::Unknown;
        bool changed = found != status;
        status = found;
        if ((always || changed) && handler) {
            ChangeHandler call = handler;  // the handler may replace itself
            call(found);
        }
    }
};

Reachability& Reachability::shared() {
    static Reachability monitor;
    return monitor;
}

Reachability::Reachability() : impl_(std::make_shared<Impl>()) {}

Reachability::~Reachability() {
    stopMonitoring();
}

void Reachability::setReachabilityStatusChangeBlock(ChangeHandler handler) {
    impl_->handler = std::move(handler);
}

void Reachability::startMonitoring() {
    // Stopping first ensures there is never more than one timer or pending first look.
    stopMonitoring();
    impl_->monitoring = true;
    auto& loop = foundation::MainLoop::main();
    std::weak_ptr<Impl> weak = impl_;
    impl_->firstLook = loop.post([weak] {
        if (auto self = weak.lock()) {
            self->firstLook = 0;
            self->look(true);
        }
    });
    impl_->timer =
        loop.scheduleTimer(kPollInterval, true, std::weak_ptr<const void>(impl_), [weak](foundation::Timer&) {
            if (auto self = weak.lock()) {
                self->look(false);
            }
        });
}

void Reachability::stopMonitoring() {
    // Does nothing when not monitoring, so a destructor after an explicit stop does no extra work.
    if (!impl_->monitoring) {
        return;
    }
    impl_->monitoring = false;
    // The pending first look is cancelled only while a main loop is reported alive.
    if (auto* loop = foundation::LoopActivity::aliveMain(); loop != nullptr && impl_->firstLook != 0) {
        loop->cancel(impl_->firstLook);
        impl_->firstLook = 0;
    }
    if (impl_->timer) {
        impl_->timer->invalidate();
        impl_->timer.reset();
    }
}

ReachabilityStatus Reachability::networkReachabilityStatus() const {
    return impl_->status;
}

bool Reachability::isReachable() const {
    return impl_->status == ReachabilityStatus::ReachableViaWiFi ||
           impl_->status == ReachabilityStatus::ReachableViaWWAN;
}

void Reachability::setStatusProbe(StatusProbe probe) {
    impl_->probe = std::move(probe);
}

// The first interface that is up, is not the loopback and has an IPv4 or IPv6 address gives Wi-Fi.
// A failing `getifaddrs` gives Unknown, and the list is freed on every path after it succeeds.
ReachabilityStatus Reachability::probeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return ReachabilityStatus::Unknown;
    }
    bool reachable = false;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            reachable = true;
            break;
        }
    }
    freeifaddrs(list);
    return reachable ? ReachabilityStatus::ReachableViaWiFi : ReachabilityStatus::NotReachable;
}

}  // namespace platform::net
