#pragma once

#include <span>
#include <vector>

namespace platform::foundation {

/// A file descriptor the main loop watches for a source while it waits, and what the wait found.
struct FdWatch {
    int fd = -1;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
    /// An error or hang-up on the descriptor (the source finds out which by using it).
    bool failed = false;
};

/// Something besides tasks and timers that the main loop serves on its own thread: descriptors to watch
/// and a real-time moment to come back by. Before every wait (and on every turn that does not block) the
/// loop asks each source what to watch; after it, it hands each source its watches as they came back.
/// Sources are added and removed on the loop's thread (`MainLoop::addSource`), also from a dispatch.
class LoopSource {
  public:
    virtual ~LoopSource() = default;
    /// Appends the descriptors to watch to `watches` and returns when `dispatch` is wanted at the latest,
    /// in seconds of the steady clock (`SteadyClock::now`), real time whatever clock the loop runs on;
    /// infinity for no such moment.
    virtual double prepare(std::vector<FdWatch>& watches) = 0;
    /// Does what is ready. `watches` are the ones this source appended, their outcome filled in (nothing
    /// ready when the loop did not wait for them). Returns whether it ran or posted anything.
    virtual bool dispatch(std::span<const FdWatch> watches) = 0;
};

}  // namespace platform::foundation
