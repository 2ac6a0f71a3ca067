#pragma once

#include <cstdint>
#include <functional>

namespace platform::foundation {

/// Uniformly random 32-bit values, as arc4random gives them. Tests install a fixed source so that
/// random parts of requests ("&v=", the device-code fallback) are known.
class RandomSource {
  public:
    static std::uint32_t next();
    /// Replaces the source; nullptr restores the system's.
    static void setSource(std::function<std::uint32_t()> source);
};

}  // namespace platform::foundation
