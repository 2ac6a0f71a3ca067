#pragma once

#include <cstdint>
#include <vector>

#include "platform/foundation/LoopSource.h"

namespace platform::foundation {

/// Where the main loop waits when nothing is due: in one `ppoll` on its own wake-up descriptor (an
/// eventfd that other threads signal through `wake`) and on the descriptors of its sources, for at most
/// the time it is given or until the earliest moment a source asked for. After the wait it dispatches
/// every source. All but `wake` belong to the loop's thread.
class LoopWaiter {
  public:
    LoopWaiter();
    ~LoopWaiter();
    LoopWaiter(const LoopWaiter&) = delete;
    LoopWaiter& operator=(const LoopWaiter&) = delete;

    /// Adding a source twice changes nothing.
    void add(LoopSource& source);
    /// Also from a dispatch: a source removed then is not dispatched again, even within that wait.
    void remove(LoopSource& source);
    bool hasSources() const { return !sources_.empty(); }

    /// Any thread: the wait under way, or else the next one, returns at once.
    void wake();

    /// Waits at most `seconds` of real time (0: only looks) until `wake` is called, a watched descriptor
    /// is ready or the earliest moment a source asked for comes, then dispatches every source. Returns
    /// whether a source ran or posted anything.
    bool wait(double seconds);

  private:
    struct Entry {
        LoopSource* source;
        std::uint64_t id;
    };
    /// The source registered under `id`, or null once it has been removed.
    LoopSource* find(std::uint64_t id) const;

    std::vector<Entry> sources_;
    std::uint64_t nextId_ = 1;
    int wakeFd_ = -1;
};

}  // namespace platform::foundation
