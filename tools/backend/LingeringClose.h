#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace vomo::tools {

/// Closes sockets whose reply has gone out while their client may still be sending what was never read: a
/// body refused from its head. Closed at once, a socket with bytes still coming answers them with a reset,
/// and a client that writes its whole body before it reads (most scripts do) meets the reset, not the
/// reply. Here the rest is read and let go until the client closes its end, falls silent, has sent more
/// than any body taken, or has taken too long; then the socket is closed.
///
/// Bounded: at most `Limits::most` sockets linger at once (a socket past that is closed at once, as it
/// would have been), each for `Limits::longest` at most. A thread of its own reads them; it starts with the
/// first socket and ends with `stop` (or the object).
class LingeringClose {
  public:
    struct Limits {
        std::size_t most = 64;
        /// Silent this long, a client is taken to have sent all it will.
        std::chrono::milliseconds silence{2000};
        std::chrono::milliseconds longest{30000};
        std::size_t bytes = 4 * 1024 * 1024;
    };

    LingeringClose() = default;
    ~LingeringClose();
    LingeringClose(const LingeringClose&) = delete;
    LingeringClose& operator=(const LingeringClose&) = delete;

    /// Before the first `take`.
    void setLimits(const Limits& limits) { limits_ = limits; }
    /// Takes `socket`, a descriptor of its own whose write side is shut down: it is closed here, in the end.
    void take(int socket) noexcept;
    /// Closes every socket still lingering and ends the thread (a later `take` starts it again).
    void stop();
    /// How many sockets linger now.
    std::size_t lingering() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Socket {
        Clock::time_point silentUntil;
        Clock::time_point endsAt;
        std::size_t read = 0;
    };

    /// The watch and its thread, made with the first socket.
    bool ready();
    bool watch(int socket);
    void run();
    /// Closes a socket taken.
    void finish(int socket);
    /// Reads what `socket` has; true when it is to be closed.
    bool drain(int socket, Socket& state, Clock::time_point now);
    /// Closes every socket and the watch.
    void closeAll();

    Limits limits_;
    mutable std::mutex mutex_;
    std::unordered_map<int, Socket> sockets_;
    int epoll_ = -1;
    /// Wakes the thread for a new socket or for `stop`.
    int wake_ = -1;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vomo::tools
