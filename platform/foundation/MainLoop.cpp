/*
 * Runs tasks and timers on one thread from a single queue, a multiset ordered by due time and then
 * by insertion sequence. `runOnce` moves other threads' posts into that queue, lets the
 * `LoopWaiter` serve the sources without blocking, then runs what is due. Timers sit in the queue
 * as entries with no task: `runEntry` fires them, parks them in `parked_` when the current mode
 * excludes them, and queues repeats again. `run`, `runUntil` and `advance` repeat `runUntilIdle`,
 * and between turns either block in the waiter or step the manual clock. `firing_` and
 * `firingMoved_` let `setFireDate`, called from a timer's own action, take effect after the action
 * returns.
 */
#include "platform/foundation/MainLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/LoopActivity.h"
#include "platform/foundation/LoopWaiter.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/SteadyClock.h"

namespace platform::foundation {
namespace {
// Bounds both `runUntilIdle` and the stepping loop in `advance`, so a task that keeps posting
// itself cannot hold them forever.
constexpr int kMaxTurnsPerRun = 100000;
// Also the interval `runEntry` falls back on for a repeating timer whose interval is zero or
// negative.
constexpr double kFrameInterval = 1.0 / 60.0;
// The main loop while it lives: statics are destroyed in the reverse order of their making, so an object
// held by a static made before the loop is destroyed after it.
std::atomic<MainLoop*> gAliveMain{nullptr};
// Counts the tasks and timer firings run by the registered main loop; relaxed ordering is enough
// for a plain counter.
std::atomic<std::uint64_t> gMainRan{0};
// Any other `MainLoop` instance is ignored, so `ranCount` reflects only the loop that `main()`
// registered.
void noteRun(const MainLoop* loop) {
    if (loop == gAliveMain.load(std::memory_order_relaxed))
        gMainRan.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

MainLoop* LoopActivity::aliveMain() {
    return gAliveMain.load();
}

std::uint64_t LoopActivity::ranCount() {
    return gMainRan.load(std::memory_order_relaxed);
}

// The loop is built on the first call; the second static's initializer runs once, after the loop
// exists, and publishes its address.
MainLoop& MainLoop::main() {
    static MainLoop loop;
    static const bool registered = [] {
        gAliveMain.store(&loop);
        return true;
    }();
    (void)registered;
    return loop;
}

MainLoop::MainLoop() : clock_(std::make_shared<SteadyClock>()), waiter_(std::make_unique<LoopWaiter>()) {}

MainLoop::~MainLoop() {
    MainLoop* self = this;
    // Clears the registration only if it still points here, so destroying some other loop leaves
    // the main one registered.
    gAliveMain.compare_exchange_strong(self, nullptr);
}

void MainLoop::setClock(std::shared_ptr<Clock> clock) {
    // A null clock puts back the real steady clock.
    clock_ = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

MainLoop::TaskId MainLoop::enqueue(double due, Task task, std::shared_ptr<Timer> timer) {
    // Each insertion takes a new `seq_`: this keeps equal due times in insertion order and lets
    // `runDue` recognise entries queued during its own turn.
    TaskId id = nextId_++;
    queue_.insert(Entry{due, seq_++, id, std::move(task), std::move(timer)});
    return id;
}

MainLoop::TaskId MainLoop::post(Task task) {
    return enqueue(now(), std::move(task), nullptr);
}

MainLoop::TaskId MainLoop::postAfter(double seconds, Task task) {
    return enqueue(now() + (seconds > 0 ? seconds : 0), std::move(task), nullptr);
}

// Only plain tasks can be cancelled: timer entries are skipped. The queue is ordered by due time,
// not id, hence the linear scan; an id that has already run matches nothing.
void MainLoop::cancel(TaskId id) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (it->id == id && !it->timer) {
            queue_.erase(it);
            return;
        }
    }
}

void MainLoop::postFromAnyThread(Task task) {
    bool first = false;
    {
        std::lock_guard lock(foreignMutex_);
        first = foreign_.empty();
        foreign_.push_back(std::move(task));
    }
    // Only the first task of a batch needs to wake the loop: the wake-up is consumed only by a wait, and
    // every wait is preceded by a turn that takes the whole batch.
    if (first) {
        waiter_->wake();
    }
}

void MainLoop::addSource(LoopSource& source) {
    waiter_->add(source);
}

void MainLoop::removeSource(LoopSource& source) {
    waiter_->remove(source);
}

std::shared_ptr<Timer> MainLoop::scheduleTimer(double interval, bool repeats, Timer::Fire fire) {
    auto timer =
        std::make_shared<Timer>(interval, repeats, std::move(fire), std::weak_ptr<const void>{}, false);
    addTimer(timer, RunLoopMode::Default);
    return timer;
}

std::shared_ptr<Timer> MainLoop::scheduleTimer(double interval, bool repeats, std::weak_ptr<const void> owner,
                                               Timer::Fire fire) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(fire), std::move(owner), true);
    addTimer(timer, RunLoopMode::Default);
    return timer;
}

// Unlike `scheduleTimer`, this adds the timer in `RunLoopMode::Common`.
std::shared_ptr<Timer> MainLoop::addFrameCallback(std::function<void()> perFrame) {
    auto timer = std::make_shared<Timer>(
        kFrameInterval, true, [perFrame = std::move(perFrame)](Timer&) { perFrame(); },
        std::weak_ptr<const void>{}, false);
    addTimer(timer, RunLoopMode::Common);
    return timer;
}

// `modes_` is a set of mode bits. A first add queues the timer at now plus its interval (negative
// counts as 0). A timer that is already scheduled only gains the bit, and is queued at once if it
// was parked and now runs in the current mode.
void MainLoop::addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode) {
    if (!timer || !timer->isValid()) {
        return;
    }
    timer->modes_ |= static_cast<int>(mode);
    if (!timer->scheduled_) {
        timer->scheduled_ = true;
        timer->due_ = now() + (timer->interval_ > 0 ? timer->interval_ : 0);
        enqueue(timer->due_, nullptr, timer);
    } else if (timer->parked_ && timer->runsIn(mode_)) {
        unpark(timer);
    }
}

void MainLoop::setFireDate(const std::shared_ptr<Timer>& timer, double date) {
    if (!timer || !timer->isValid() || !timer->scheduled_) {
        return;
    }
    timer->due_ = date;
    if (timer.get() == firing_) {
        // The firing entry has already left the queue; runEntry queues the timer again at this date.
        firingMoved_ = true;
        return;
    }
    // Drops any queued entry of this timer, so it is never queued twice. An infinite date leaves
    // the timer at the end of the queue, never due.
    std::erase_if(queue_, [&](const Entry& entry) { return entry.timer == timer; });
    if (timer->parked_) {
        std::erase(parked_, timer);
        timer->parked_ = false;
    }
    enqueue(date, nullptr, timer);
}

void MainLoop::setMode(RunLoopMode mode) {
    // Anything other than `Tracking` becomes `Default`.
    mode_ = mode == RunLoopMode::Tracking ? RunLoopMode::Tracking : RunLoopMode::Default;
    std::erase_if(parked_, [](const std::shared_ptr<Timer>& timer) {
        if (!timer->isValid()) {
            timer->invalidate();
            timer->parked_ = false;
            return true;
        }
        return false;
    });
    // A copy is iterated because `unpark` erases from `parked_`.
    auto parked = parked_;
    for (const auto& timer : parked) {
        if (timer->runsIn(mode_)) {
            unpark(timer);
        }
    }
}

void MainLoop::unpark(const std::shared_ptr<Timer>& timer) {
    std::erase(parked_, timer);
    timer->parked_ = false;
    // Queued at now, so it fires on the next turn; `due_` keeps the missed time, and `runEntry`
    // catches up from it on the grid.
    enqueue(now(), nullptr, timer);
}

void MainLoop::drainForeign() {
    std::vector<Task> tasks;
    {
        std::lock_guard lock(foreignMutex_);
        // Swapping under the lock keeps the lock short. These entries get `seq` values below the
        // next `runDue`'s `turnStart`, so they run in this turn.
        tasks.swap(foreign_);
    }
    for (auto& task : tasks) {
        enqueue(now(), std::move(task), nullptr);
    }
}

void MainLoop::runEntry(Entry entry) {
    if (!entry.timer) {
        // An empty task is dropped without counting as a run.
        if (entry.task) {
            noteRun(this);
            entry.task();
        }
        return;
    }
    auto timer = entry.timer;
    if (!timer->isValid()) {
        timer->invalidate();
        return;
    }
    if (!timer->runsIn(mode_)) {
        // Not in this mode: wait, and fire once the loop is back in one of the timer's modes.
        timer->parked_ = true;
        parked_.push_back(timer);
        return;
    }
    // Saved and restored so that an action which itself runs the loop, and so fires another timer,
    // does not lose the outer timer's state.
    Timer* const outerFiring = firing_;
    const bool outerMoved = firingMoved_;
    noteRun(this);
    firing_ = timer.get();
    firingMoved_ = false;
    timer->fire();
    const bool moved = firingMoved_;
    firing_ = outerFiring;
    firingMoved_ = outerMoved;
    if (moved && timer->isValid()) {
        enqueue(timer->due_, nullptr, timer);
        return;
    }
    if (timer->repeats_ && timer->isValid()) {
        const double interval = timer->interval_ > 0 ? timer->interval_ : kFrameInterval;
        double next = timer->due_ + interval;
        // A late repeating timer skips the firings it missed rather than running them in a burst, and
        // keeps to its original grid of fire times.
        if (next <= now()) {
            // Example: due 10, interval 1, now 13.5. The first `next` is 11, and floor((13.5 - 11)
            // / 1 + 1) = 3 gives 14. The check below only guards against floating-point rounding.
            next += std::floor((now() - next) / interval + 1) * interval;
            if (next <= now()) {
                next += interval;
            }
        }
        timer->due_ = next;
        enqueue(next, nullptr, timer);
    }
}

bool MainLoop::runDue(double upTo) {
    // Entries with `seq >= turnStart` were queued by this call's own tasks. They are skipped, so a
    // task that re-posts itself waits for the next turn instead of spinning here.
    const std::uint64_t turnStart = seq_;
    bool ran = false;
    while (!queue_.empty()) {
        auto it = queue_.begin();
        // Entries are ordered by due time; take the first one of this turn that is due.
        while (it != queue_.end() && it->due <= upTo && it->seq >= turnStart) {
            ++it;
        }
        // The first entry that is not due ends the turn, since everything after it is later.
        if (it == queue_.end() || it->due > upTo) {
            break;
        }
        // Multiset elements are const; the moved-from element is erased at once, before anything
        // looks at it.
        Entry entry = std::move(const_cast<Entry&>(*it));
        queue_.erase(it);
        // The entry has left the queue before it runs, so the task may post, cancel or turn the
        // loop without affecting an iterator held here.
        runEntry(std::move(entry));
        ran = true;
    }
    return ran;
}

bool MainLoop::runOnce() {
    drainForeign();
    const bool served = waiter_->wait(0);
    // `served` is computed first, so tasks the sources posted are due now and run in this same
    // turn.
    return runDue(now()) || served;
}

void MainLoop::runUntilIdle() {
    for (int turn = 0; turn < kMaxTurnsPerRun; ++turn) {
        if (!runOnce()) {
            return;
        }
    }
    logLine("MainLoop: still busy after " + std::to_string(kMaxTurnsPerRun) + " turns");
}

double MainLoop::nextDue() const {
    return queue_.empty() ? std::numeric_limits<double>::infinity() : queue_.begin()->due;
}

bool MainLoop::waitAndServe(double realSeconds) {
    // A non-positive span does nothing and returns false; it never just takes a look.
    return realSeconds > 0 && waiter_->wait(realSeconds);
}

bool MainLoop::runUntil(const std::function<bool()>& done, double maxSeconds) {
    // The deadline is always real time, whatever clock is installed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    for (;;) {
        runUntilIdle();
        if (done()) {
            return true;
        }
        const auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            return done();
        }
        double wait = left;
        if (!clock_->isManual()) {
            wait = std::min(wait, std::max(0.0, nextDue() - now()));
        }
        // The 50 ms cap is what lets `done` be checked again when no post arrives.
        waitAndServe(std::min(wait, 0.05));
    }
}

void MainLoop::advance(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (manual == nullptr) {
        logLine("MainLoop: advance needs a manual clock");
        return;
    }
    const double target = manual->now() + (seconds > 0 ? seconds : 0);
    drainForeign();
    for (int turn = 0; turn < kMaxTurnsPerRun; ++turn) {
        runUntilIdle();
        const double due = nextDue();
        if (due > target) {
            break;
        }
        manual->set(std::max(due, manual->now()));
    }
    manual->set(target);
    runUntilIdle();
}

void MainLoop::run() {
    // Reset so that `run` can be entered again after a `quit`.
    quit_ = false;
    while (!quit_) {
        runUntilIdle();
        if (quit_) {
            break;
        }
        // On the real clock the wait ends at the next due time, but after 0.5 s at most; with a
        // manual clock it polls every 50 ms.
        double wait = clock_->isManual() ? 0.05 : std::min(0.5, std::max(0.0, nextDue() - now()));
        waitAndServe(wait);
    }
}

void MainLoop::quit() {
    quit_ = true;
}

// Timers are invalidated, so anyone holding them sees them as dead. The sources in the waiter are
// left alone.
void MainLoop::discardAll() {
    for (const auto& entry : queue_) {
        if (entry.timer) {
            entry.timer->invalidate();
        }
    }
    queue_.clear();
    for (const auto& timer : parked_) {
        timer->invalidate();
    }
    parked_.clear();
    mode_ = RunLoopMode::Default;
    std::lock_guard lock(foreignMutex_);
    foreign_.clear();
}

std::size_t MainLoop::pendingCount() const {
    // Only `foreign_` is read under the lock; a timer is counted once, whether it is queued or
    // parked.
    std::lock_guard lock(foreignMutex_);
    return queue_.size() + parked_.size() + foreign_.size();
}

}  // namespace platform::foundation
