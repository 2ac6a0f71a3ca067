#pragma once

namespace platform::foundation {

/// Seconds since 1970 (UTC) from the main loop's clock, so that tests with a manual clock get known
/// timestamps.
double timeIntervalSince1970();

}  // namespace platform::foundation
