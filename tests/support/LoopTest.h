#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ManualClock.h"

namespace vomo::test {

/// Base fixture for anything that runs on the main loop: installs a manual clock on the process's main
/// loop and leaves the loop empty afterwards, so no case sees another's tasks.
///
/// A case must also leave no request in flight: once the fixture's members are gone, a request whose
/// answer is still owed belongs to something that outlived the case (a screen held by its own request, a
/// picture of a view kept by a singleton), and that answer would land in a later case, where it changes
/// the in-flight count the later case waits on, or the files of its home. The destructor checks it.
class LoopTest : public ::testing::Test {
  protected:
    ~LoopTest() override;
    void SetUp() override;
    void TearDown() override;

    platform::foundation::MainLoop& loop() { return platform::foundation::MainLoop::main(); }
    platform::foundation::ManualClock& clock() { return *clock_; }
    /// Runs the loop until `done` holds or `maxSeconds` of real time pass (worker threads only).
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10);
    /// Runs the loop until every request sent since the case began has had its answer (or `maxSeconds`
    /// of real time pass), then until idle. TearDown does it too; a fixture whose screens' answers touch
    /// what its own TearDown resets calls it first.
    bool settleRequests(double maxSeconds = 10);
    void advance(double seconds) { loop().advance(seconds); }

  private:
    std::shared_ptr<platform::foundation::ManualClock> clock_;
    std::size_t inFlightAtStart_ = 0;
};

}  // namespace vomo::test
