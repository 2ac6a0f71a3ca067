#pragma once

#include <cstdint>

namespace platform::foundation {

class MainLoop;

/// What the process's main loop (`MainLoop::main`) has done, for those that watch it from outside.
namespace LoopActivity {

/// The main loop, or null before it was first made and once it has been destroyed at exit: destructors of
/// objects that a static may keep past the loop look here, and then have nothing left to leave.
MainLoop* aliveMain();

/// How many tasks and timer firings the main loop has run so far (counted as each starts). What shows on
/// the screen changes only through them or through input, so a window that saw the same count last time
/// has nothing new to draw.
std::uint64_t ranCount();

}  // namespace LoopActivity
}  // namespace platform::foundation
