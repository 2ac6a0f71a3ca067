#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <mutex>

namespace vomo::tools {

/// The turns of this process's writers on one database, in the order they asked.
///
/// SQLite lets one connection write at a time, and one that finds the write lock taken waits by polling
/// it with growing sleeps (up to 100 ms between looks): under a burst of writes a writer slept long after
/// the lock was free, and a late one could take it before those that had waited. Writers of the process
/// wait here instead, first come first served; SQLite's own wait is left for writers of other processes.
///
/// A pass hands the turn straight to the first in line and wakes that writer alone. Under load most of
/// the clients wait here at once: waking all of them at every pass (to find the one whose turn it was)
/// cost more CPU than the writes, and the one due could wait for a core behind the others.
class WriteTurn {
  public:
    /// Waits for the turn, at most `patience`; false when it did not come.
    bool take(std::chrono::milliseconds patience);
    /// Takes the turn only when nobody holds it or waits for it.
    bool tryTake();
    /// Gives the turn to the next in line.
    void pass();
    /// While on, nobody waits: the writers in line give up now, and a writer that finds the turn taken
    /// gives up at once (a free turn is still taken). For a back end that stops: its requests end without
    /// waiting for a lock that another process may hold for as long as it likes.
    void refuseWaits(bool on);
    /// How many writers wait in line now: for tests that wait for a writer to be in line.
    std::size_t waiting();

  private:
    struct Waiter {
        std::condition_variable woken;
        bool granted = false;
    };

    std::mutex mutex_;
    bool held_ = false;
    bool refusing_ = false;
    /// Each waiter's own entry; a list, so that an entry stays where it is while others come and go.
    std::list<Waiter> waiting_;
};

}  // namespace vomo::tools
