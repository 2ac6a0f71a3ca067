#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ManualClock.h"

namespace vomo::test {

/// Base fixture for anything that runs on the main loop: installs a manual clock on the process's main
/// loop and leaves the loop empty afterwards, so no case sees another's tasks.
class LoopTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    platform::foundation::MainLoop& loop() { return platform::foundation::MainLoop::main(); }
    platform::foundation::ManualClock& clock() { return *clock_; }
    /// Runs the loop until `done` holds or `maxSeconds` of real time pass (worker threads only).
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10);
    void advance(double seconds) { loop().advance(seconds); }

  private:
    std::shared_ptr<platform::foundation::ManualClock> clock_;
};

}  // namespace vomo::test
