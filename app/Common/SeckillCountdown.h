#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::foundation {
class Timer;
}

namespace vomo {

class FloorCellData;

/// The one-second countdown of the flash-sale cells. It counts whole seconds down on a repeating timer in
/// the main loop's common modes (so it goes on while a list scrolls); each tick queues the display of the
/// new count on the main loop rather than showing it inside the tick, and the tick after the count showed
/// zero stops the timer and reports the end, once.
///
/// The count comes from the item's deadline when it has one (the seconds really left, so a cell made
/// later never shows more than an earlier one did), else from its "timeRemain" milliseconds. A negative
/// time counts as 0 (`startUntil` differs there). A count of 0 starts nothing, except for a sale whose
/// deadline passed although its time lay ahead when the reply came: that one still reports its end at the
/// first tick.
///
/// Owned by its cell; destroying it (or `stop`) ends the timer, so a discarded cell reports nothing.
class SeckillCountdown {
  public:
    /// Shows a count (the cell writes its three fields).
    using Show = std::function<void(long long seconds)>;
    using TimeOut = std::function<void()>;

    SeckillCountdown(Show show, TimeOut timeOut);
    ~SeckillCountdown();
    SeckillCountdown(const SeckillCountdown&) = delete;
    SeckillCountdown& operator=(const SeckillCountdown&) = delete;

    /// The remaining whole seconds shown now.
    long long subTime = 0;
    /// The running timer, or null.
    std::shared_ptr<platform::foundation::Timer> timer;

    /// Shows the item's count and starts counting it (stopping a count under way).
    void start(const FloorCellData& item);
    /// As `start`, from a count in milliseconds as text (no deadline).
    void startFromMilliseconds(const std::optional<std::string>& timeRemain);
    /// Counts down to `deadline` (main-loop clock seconds), fixed when a reply that gave `replySeconds`
    /// whole seconds came. Unlike `start`, a reply already past (below 0) is a sale that has ended: it
    /// shows 0 and reports its end at the first tick, as does one whose deadline has passed since.
    void startUntil(double deadline, long long replySeconds);
    void stop();
    /// The tick.
    void updateUI();
    /// Lowers the count by one (never above the time really left) and shows it.
    void setTimeLabel();

    /// The deadline of an item received now: `now` plus its "timeRemain" milliseconds; none without a
    /// flash-sale time.
    static std::optional<double> deadlineFor(const FloorCellData& item, double now);
    /// "%02ld" of the hours, minutes and seconds of a count.
    static std::string hours(long long seconds);
    static std::string minutes(long long seconds);
    static std::string seconds(long long seconds);

  private:
    void begin(long long count, bool overdue);
    long long secondsToDeadline() const;

    Show show_;
    TimeOut timeOut_;
    std::optional<double> deadline_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vomo
