#pragma once

#include <functional>
#include <memory>

namespace platform::net {

enum class ReachabilityStatus {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

/// Watches whether the network can be reached. Linux has no cellular radio to tell apart, so any network
/// interface that is up, is not the loopback and has an address counts as Wi-Fi. Monitoring looks again
/// every `kPollInterval` seconds of main-loop time.
///
/// Used on the main loop's thread. The change handler runs there: once with the status found when
/// monitoring starts, then on each change. Stopping (or destroying the monitor) ends the calls.
class Reachability {
  public:
    using ChangeHandler = std::function<void(ReachabilityStatus)>;
    using StatusProbe = std::function<ReachabilityStatus()>;

    static constexpr double kPollInterval = 2.0;

    /// The process's monitor (the HTTP client's manager starts it).
    static Reachability& shared();

    Reachability();
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    void setReachabilityStatusChangeBlock(ChangeHandler handler);
    void startMonitoring();
    void stopMonitoring();
    /// The status last found; Unknown before monitoring has looked.
    ReachabilityStatus networkReachabilityStatus() const;
    bool isReachable() const;

    /// Replaces how the status is found (tests script it).
    void setStatusProbe(StatusProbe probe);
    /// Looks at the machine's network interfaces.
    static ReachabilityStatus probeInterfaces();

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform::net
