/*
 * Both methods return seconds as a double. `now` reads the monotonic steady clock, whose starting
 * point is unspecified, so only differences mean anything; `secondsSince1970` reads the system
 * wall clock, which can jump.
 */
#include "platform/foundation/SteadyClock.h"

#include <chrono>

namespace platform::foundation {

double SteadyClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double SteadyClock::secondsSince1970() const {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace platform::foundation
