#pragma once

namespace platform::foundation {

class MainLoop;

/// What the process's main loop (`MainLoop::main`) has done, for those that watch it from outside.
namespace LoopActivity {

/// The main loop, or null before it was first made and once it has been destroyed at exit: destructors of
/// objects that a static may keep past the loop look here, and then have nothing left to leave.
MainLoop* aliveMain();

}  // namespace LoopActivity
}  // namespace platform::foundation
