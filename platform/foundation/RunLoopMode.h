#pragma once

namespace platform::foundation {

/// The modes of the main loop. The loop runs in `Default`, or in `Tracking` while the shopper drags a
/// scroll view; a timer fires only while the loop runs in one of its modes. `Common` stands for both.
enum class RunLoopMode { Default = 1, Tracking = 2, Common = 3 };

}  // namespace platform::foundation
