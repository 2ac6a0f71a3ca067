#pragma once

#include <functional>

namespace vomo::test {

/// Runs `work` on a thread of its own that has given up the capabilities by which the superuser passes over
/// permission bits (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), and waits for it. A read-only file or
/// folder then stops `work` as it stops any other user, so a test of how the code takes that refusal runs
/// as root too (CI runs as root); for an ordinary user nothing changes. Threads that `work` starts inherit
/// the loss; the calling thread keeps its capabilities, to undo what the test set up. An exception of `work`
/// is thrown again here. A thread that cannot give them up fails the test, and `work` does not run.
void asOrdinaryUser(const std::function<void()>& work);

}  // namespace vomo::test
