#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vomo::tools {

/// The connections the listener holds: how many, from where, and which of them wait for a whole request.
///
/// Each is counted here, once, when the event loop has taken it (`admit`), and so the counts are exact
/// whatever threads take connections at once. A connection past a bound (its address's share, the share of
/// all other addresses than the machine's own, the total) takes the place of the connection within that
/// bound that has waited longest without a whole request: silent, or sending its head or its body slowly.
/// Where every connection within the bound has a whole request (it is being answered), the new one is
/// refused. So no number of idle or slow sockets keeps a new request out for more than a moment.
///
/// A connection waiting for a request also has a deadline for it: its head must be whole by one, its body
/// by another. The event loop's own timeout is a wait between two bytes, which a client that sends a byte
/// now and then never reaches; here the whole of a head or body has its time, whatever its pace. A thread of
/// its own watches the deadlines; it starts with the first one.
///
/// A connection let go (a deadline passed, or another took its place) has its socket shut down and is no
/// longer counted: the event loop then sees its end and closes it.
class HeldConnections {
  public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t total = 1024;
        /// Of one address other than `own`.
        std::size_t perAddress = 128;
        /// What `own` keeps from the other addresses: they hold `total - ownShare` between them at most.
        std::size_t ownShare = 128;
        /// The machine's own address (IPv4, network order), whose clients are bounded by the total alone.
        std::uint32_t own = 0;
    };

    enum class Admission {
        held,
        /// Held, in place of one that was waiting for a request.
        heldInPlaceOfAnother,
        /// Refused: its socket is shut down.
        refused,
    };

    HeldConnections() = default;
    ~HeldConnections();
    HeldConnections(const HeldConnections&) = delete;
    HeldConnections& operator=(const HeldConnections&) = delete;

    /// Before the first `admit`.
    void setLimits(const Limits& limits) { limits_ = limits; }

    /// A new connection `key` on `socket` from `address` (IPv4, network order), whose first head must be
    /// whole by `headDue`.
    Admission admit(const void* key, int socket, std::uint32_t address, Clock::time_point headDue);
    /// It waits for its next request from now on, whose head must be whole by `headDue`.
    void awaitHead(const void* key, Clock::time_point headDue);
    /// Its head is whole and its body is to come, whole by `bodyDue`; it still waits for a whole request.
    void awaitBody(const void* key, Clock::time_point bodyDue);
    /// Its request is whole: it is being answered, has no deadline and gives way to nobody.
    void whole(const void* key);
    /// It is closed, or about to be: its socket is not to be touched any more. The event loop calls this
    /// before it closes the socket, so a socket this holds is never one the process reuses for another.
    void closed(const void* key);
    /// Ends the watch over the deadlines and forgets every connection (a later `admit` starts again).
    void stop();

    /// Connections held now, in all and from other addresses than the own.
    std::size_t held() const;
    std::size_t strangers() const;

  private:
    struct Entry {
        int socket = -1;
        std::uint32_t address = 0;
        /// When it began to wait for its request, as a count of such beginnings: the smallest has waited
        /// longest. None while its request is whole.
        std::uint64_t waitingSince = 0;
        Clock::time_point due;
        bool waiting = false;
    };

    void run();
    /// It begins to wait for a request now, to be whole by `due`.
    void startWaiting(const void* key, Entry& entry, Clock::time_point due);
    void stopWaiting(const void* key, Entry& entry);
    void addDue(const void* key, Clock::time_point due);
    /// Shuts the connection down and counts it no more.
    void letGo(std::unordered_map<const void*, Entry>::iterator found);
    /// Counts it no more.
    void forget(std::unordered_map<const void*, Entry>::iterator found);
    bool isOwn(std::uint32_t address) const { return address == limits_.own; }
    std::size_t strangersBound() const;

    Limits limits_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<const void*, Entry> held_;
    std::unordered_map<std::uint32_t, std::size_t> perAddress_;
    std::size_t strangers_ = 0;
    std::uint64_t beginnings_ = 0;
    std::set<std::pair<std::uint64_t, const void*>> waiting_;
    std::set<std::pair<Clock::time_point, const void*>> dues_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vomo::tools
