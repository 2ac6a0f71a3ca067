/*
 * Pauses and resumes a timer by moving its fire date on the main loop: pausing sets it to
 * infinity, and resuming sets it to now plus a delay.
 */
#include "app/Models/TimerAddition.h"

#include <limits>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"

namespace vomo {

using platform::foundation::MainLoop;

void TimerAddition::pauseTimer(platform::foundation::Timer& timer) {
    if (timer.isValid()) {
        // shared_from_this requires the timer to be owned by a std::shared_ptr already; otherwise
        // it throws std::bad_weak_ptr.
        MainLoop::main().setFireDate(timer.shared_from_this(), std::numeric_limits<double>::infinity());
    }
}

void TimerAddition::resumeTimer(platform::foundation::Timer& timer) {
    resumeTimerAfterTimeInterval(timer, 0);
}

void TimerAddition::resumeTimerAfterTimeInterval(platform::foundation::Timer& timer, double interval) {
    if (timer.isValid()) {
        MainLoop& loop = MainLoop::main();
        loop.setFireDate(timer.shared_from_this(), loop.now() + interval);
    }
}

}  // namespace vomo
