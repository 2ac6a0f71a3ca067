/*
 * Turns a flash sale's time into whole seconds and counts them down once a second. Each start path
 * picks a count, from a deadline on the main-loop clock or from milliseconds as text, and hands it
 * to begin. begin shows the count and arms a repeating timer. Each tick queues setTimeLabel on the
 * main loop, and the tick that finds the count at zero stops the timer and calls timeOut. A flag
 * owned by the object and captured only weakly lets queued work skip a destroyed countdown.
 */
#include "app/Common/SeckillCountdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Models/FloorCellData.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"

namespace vomo {

namespace fd = platform::foundation;

namespace {

constexpr double kTickSeconds = 1;
// Clock readings are doubles: a deadline of now + 1.5 read back a moment later must still count 1.
constexpr double kClockSlack = 1e-6;

long long wholeSeconds(const std::optional<std::string>& milliseconds) {
    // A reading of 2500 milliseconds gives 2 whole seconds; no reading gives 0.
    return milliseconds ? fd::integerValue(*milliseconds) / 1000 : 0;
}

std::string twoDigits(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", value);
    return text;
}

}  // namespace

SeckillCountdown::SeckillCountdown(Show show, TimeOut timeOut)
    : show_(std::move(show)), timeOut_(std::move(timeOut)) {}

SeckillCountdown::~SeckillCountdown() {
    stop();
}

std::optional<double> SeckillCountdown::deadlineFor(const FloorCellData& item, double now) {
    if (!item.timeRemain) {
        return std::nullopt;
    }
    return now + static_cast<double>(fd::integerValue(*item.timeRemain)) / 1000.0;
}

// For 3725 seconds: hours is 3725 / 3600 = 1, shown "01"; minutes is 3725 % 3600 / 60 = 2, shown
// "02"; seconds is 5, shown "05".
std::string SeckillCountdown::hours(long long seconds) {
    return twoDigits(seconds / 3600);
}

std::string SeckillCountdown::minutes(long long seconds) {
    return twoDigits(seconds % 3600 / 60);
}

std::string SeckillCountdown::seconds(long long seconds) {
    return twoDigits(seconds % 3600 % 60);
}

long long SeckillCountdown::secondsToDeadline() const {
    const double left = *deadline_ - fd::MainLoop::main().now();
    // The slack lifts a reading such as 0.9999995 to 1 before flooring; a deadline already passed
    // clamps to 0.
    return std::max(0LL, static_cast<long long>(std::floor(left + kClockSlack)));
}

void SeckillCountdown::start(const FloorCellData& item) {
    deadline_ = item.secKillDeadline;
    if (!deadline_) {
        begin(std::max(0LL, wholeSeconds(item.timeRemain)), false);
        return;
    }
    // A sale that lay ahead when the reply came but has passed since still has an end to report.
    const long long count = secondsToDeadline();
    begin(count, count == 0 && wholeSeconds(item.timeRemain) > 0);
}

void SeckillCountdown::startFromMilliseconds(const std::optional<std::string>& timeRemain) {
    deadline_.reset();
    begin(std::max(0LL, wholeSeconds(timeRemain)), false);
}

void SeckillCountdown::startUntil(double deadline, long long replySeconds) {
    deadline_ = deadline;
    const long long count = secondsToDeadline();
    // Any nonzero reply, a negative one included, makes a passed deadline count as overdue.
    begin(count, count == 0 && replySeconds != 0);
}

void SeckillCountdown::begin(long long count, bool overdue) {
    stop();
    subTime = count;
    if (show_) {
        show_(subTime);
    }
    // A zero count with nothing overdue shows 0 and arms no timer, so timeOut is not called.
    if (subTime == 0 && !overdue) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    timer = std::make_shared<fd::Timer>(
        kTickSeconds, true,
        [this, alive](fd::Timer&) {
            if (alive.lock()) {
                updateUI();
            }
        },
        alive, true);
    fd::MainLoop::main().addTimer(timer, fd::RunLoopMode::Common);
}

void SeckillCountdown::stop() {
    if (timer) {
        timer->invalidate();
        timer.reset();
    }
}

void SeckillCountdown::updateUI() {
    // While time is left, the tick only queues the decrement, so the new count shows on a later
    // main-loop turn.
    if (subTime > 0) {
        std::weak_ptr<bool> alive = alive_;
        fd::MainLoop::main().post([this, alive] {
            if (alive.lock()) {
                setTimeLabel();
            }
        });
        return;
    }
    // Stopping before timeOut means no further tick can report the end again.
    stop();
    if (timeOut_) {
        timeOut_();
    }
}

void SeckillCountdown::setTimeLabel() {
    subTime = std::max(0LL, subTime - 1);
    if (deadline_) {
        // Capping by the deadline keeps late ticks from leaving the count above the time really
        // left.
        subTime = std::min(subTime, secondsToDeadline());
    }
    if (show_) {
        show_(subTime);
    }
}

}  // namespace vomo
