#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace vomo::tools {

/// The turns of this process's writers on one database, in the order they asked.
///
/// SQLite lets one connection write at a time, and one that finds the write lock taken waits by polling
/// it with growing sleeps (up to 100 ms between looks): under a burst of writes a writer slept long after
/// the lock was free, and a late one could take it before those that had waited. Writers of the process
/// wait here instead, woken the moment the previous one is done, first come first served; SQLite's own
/// wait is left for writers of other processes.
class WriteTurn {
  public:
    /// Waits for the turn, at most `patience`; false when it did not come.
    bool take(std::chrono::milliseconds patience);
    /// Takes the turn only when nobody holds it or waits for it.
    bool tryTake();
    /// Gives the turn to the next in line.
    void pass();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    std::deque<std::uint64_t> waiting_;
    std::uint64_t nextTicket_ = 0;
};

}  // namespace vomo::tools
