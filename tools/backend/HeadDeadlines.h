#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>

namespace vomo::tools {

/// The deadlines of the request heads the server waits for. The event loop's own timeout is a wait between
/// two bytes, which a client that sends a byte now and then never reaches: here a head has a deadline for
/// the whole of it, and a connection whose head is not whole by then is shut down (the event loop then
/// sees its end and closes it), whatever its pace. A thread of its own watches the deadlines; it starts
/// with the first one.
class HeadDeadlines {
  public:
    using Clock = std::chrono::steady_clock;

    HeadDeadlines() = default;
    ~HeadDeadlines();
    HeadDeadlines(const HeadDeadlines&) = delete;
    HeadDeadlines& operator=(const HeadDeadlines&) = delete;

    /// The connection `key`, on `socket`, waits for a head that must be whole by `due`.
    void await(const void* key, int socket, Clock::time_point due);
    /// Its head is whole: no deadline until the next `await`.
    void arrived(const void* key);
    /// It is closed, or about to be: its socket is not to be touched any more. The event loop calls this
    /// before it closes the socket, so a socket this holds is never one the process reuses for another.
    void forget(const void* key);
    /// Ends the watch (a later `await` starts it again).
    void stop();

  private:
    struct Entry {
        int socket = -1;
        Clock::time_point due;
    };

    void run();
    void dropDue(const void* key);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<const void*, Entry> awaited_;
    std::set<std::pair<Clock::time_point, const void*>> dues_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace vomo::tools
