#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/LoopSource.h"
#include "platform/foundation/RunLoopMode.h"
#include "platform/foundation/Timer.h"

namespace platform::foundation {

class LoopWaiter;

/// The user-interface thread's run loop: posted tasks, delayed tasks, timers and per-frame callbacks, all
/// run on the thread that drives the loop, and its sources (descriptors it watches, such as the sockets
/// of the HTTP clients). Other threads hand results over with `postFromAnyThread`.
///
/// When nothing is due the loop waits in one `ppoll` on its sources' descriptors and on a wake-up that
/// `postFromAnyThread` signals, until the earliest of its next due task (on the real clock), the moment a
/// source asked for (always real time) and the wait's own bound.
///
/// Time comes from the installed `Clock`. With a `ManualClock`, nothing that is delayed runs until
/// `advance` moves the clock; `runUntil` then only waits (in real time, bounded) for its sources and for
/// tasks that other threads post. Pending tasks are simply dropped by `discardAll` (tests call it between
/// cases); sources stay.
class MainLoop {
  public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t;

    /// The process's one main loop.
    static MainLoop& main();

    MainLoop();
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }

    /// Runs `task` on the next turn of the loop.
    TaskId post(Task task);
    /// Runs `task` once `seconds` have passed (0 means the next turn).
    TaskId postAfter(double seconds, Task task);
    /// Forgets a task posted by `post` or `postAfter` that has not run yet.
    void cancel(TaskId id);
    /// Thread-safe: runs `task` on the main loop's next turn, ending a wait under way.
    void postFromAnyThread(Task task);

    /// Serves `source` from now on, on every turn and while the loop waits. Adding it twice changes
    /// nothing. The source must be removed before it is destroyed; removing it from a dispatch is safe.
    void addSource(LoopSource& source);
    void removeSource(LoopSource& source);

    /// Schedules a timer in the default mode that first fires after `interval` seconds.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Fire fire);
    /// As above, but the timer stops by itself (without firing) once `owner` is gone.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::weak_ptr<const void> owner,
                                         Timer::Fire fire);
    /// A per-frame callback (60 per second, in the common modes) until the returned timer is invalidated.
    std::shared_ptr<Timer> addFrameCallback(std::function<void()> perFrame);
    /// Adds `timer` to `mode`. A timer not yet scheduled first fires `interval` seconds from now; adding
    /// a scheduled timer to a mode it already has changes nothing.
    void addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode);

    /// Moves the next firing of a scheduled timer to `date` (clock time; infinity: not until it is moved
    /// again); a repeating timer goes on at its interval from there. Also from the timer's own action.
    /// An invalid timer, or one not yet added to the loop, is left alone.
    void setFireDate(const std::shared_ptr<Timer>& timer, double date);

    /// The mode the loop runs in: `Tracking` while a scroll view is dragged, else `Default`. Timers that
    /// waited for the default mode fire on the next turn after it returns.
    void setMode(RunLoopMode mode);
    RunLoopMode mode() const { return mode_; }

    /// Serves the sources without waiting, then runs every task that is due now, including tasks posted
    /// from other threads or by the sources just now. Tasks posted while the tasks run wait for the next
    /// turn. Never blocks. Returns whether anything ran.
    bool runOnce();
    /// Runs turns until nothing is due now (bounded; a task that keeps re-posting itself ends the loop
    /// after many turns with a log line).
    void runUntilIdle();
    /// Runs turns until `done` holds, waiting in real time for the sources and other threads' posts (and,
    /// on the real clock, for timers) at most `maxSeconds` of real time. `done` is also looked at every
    /// 50 ms, for conditions that change on other threads without a post. Returns whether `done` held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10);
    /// Manual clock only: moves time forward by `seconds`, running everything that falls due in time order.
    void advance(double seconds);
    /// Runs until `quit` is called (the app's main loop).
    void run();
    void quit();

    /// Drops every pending task and timer and returns to the default mode (tests, between cases).
    void discardAll();
    /// The number of tasks and live timers waiting.
    std::size_t pendingCount() const;

  private:
    struct Entry {
        double due;
        std::uint64_t seq;
        TaskId id;
        Task task;
        std::shared_ptr<Timer> timer;
        bool operator<(const Entry& other) const {
            return due != other.due ? due < other.due : seq < other.seq;
        }
    };

    TaskId enqueue(double due, Task task, std::shared_ptr<Timer> timer);
    void drainForeign();
    bool runDue(double upTo);
    void runEntry(Entry entry);
    void unpark(const std::shared_ptr<Timer>& timer);
    double nextDue() const;
    /// Waits at most `realSeconds` for the sources or a post from another thread, then serves the sources.
    bool waitAndServe(double realSeconds);

    std::shared_ptr<Clock> clock_;
    std::multiset<Entry> queue_;
    std::vector<std::shared_ptr<Timer>> parked_;
    RunLoopMode mode_ = RunLoopMode::Default;
    std::uint64_t seq_ = 0;
    TaskId nextId_ = 1;
    bool quit_ = false;
    // The timer whose action runs, and whether that action moved its next firing.
    Timer* firing_ = nullptr;
    bool firingMoved_ = false;

    std::unique_ptr<LoopWaiter> waiter_;

    mutable std::mutex foreignMutex_;
    std::vector<Task> foreign_;
};

}  // namespace platform::foundation
