/*
 * Checks a Reachability monitor whose status comes from a probe the fixture controls. It reports
 * its first status from the main loop, and after that only changes. Once stopped it makes no more
 * calls. The machine's own interfaces give one of two known statuses.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/LoopTest.h"

namespace platform::net {
namespace {

class ReachabilityTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // The probe returns the fixture's `network`, so a case changes what the monitor sees just
        // by assigning it; each status reported is appended to `seen`.
        monitor.setStatusProbe([this] { return network; });
        monitor.setReachabilityStatusChangeBlock(
            [this](ReachabilityStatus status) { seen.push_back(status); });
    }

    ReachabilityStatus network = ReachabilityStatus::ReachableViaWiFi;
    std::vector<ReachabilityStatus> seen;
    Reachability monitor;
};

TEST_F(ReachabilityTest, ReportsTheFirstStatusThenOnlyChanges) {
    EXPECT_EQ(monitor.networkReachabilityStatus(), ReachabilityStatus::Unknown);
    monitor.startMonitoring();
    EXPECT_TRUE(seen.empty()) << "the handler runs from the main loop";
    loop().runUntilIdle();
    ASSERT_EQ(seen, std::vector<ReachabilityStatus>{ReachabilityStatus::ReachableViaWiFi});
    EXPECT_TRUE(monitor.isReachable());

    // Three polls with the status unchanged add no call, because only changes are reported.
    advance(Reachability::kPollInterval * 3);
    EXPECT_EQ(seen.size(), 1u);

    network = ReachabilityStatus::NotReachable;
    advance(Reachability::kPollInterval);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), ReachabilityStatus::NotReachable);
    EXPECT_FALSE(monitor.isReachable());
}

TEST_F(ReachabilityTest, StoppingEndsTheCalls) {
    monitor.startMonitoring();
    // Stopped before the loop ever runs, so not even the first status is reported, and the later
    // polls bring nothing.
    monitor.stopMonitoring();
    network = ReachabilityStatus::NotReachable;
    advance(Reachability::kPollInterval * 2);
    EXPECT_TRUE(seen.empty());

    // Started again, the monitor reports the current status as a first one.
    monitor.startMonitoring();
    loop().runUntilIdle();
    EXPECT_EQ(seen, std::vector<ReachabilityStatus>{ReachabilityStatus::NotReachable});
}

TEST_F(ReachabilityTest, TheMachinesInterfacesGiveAKnownStatus) {
    ReachabilityStatus status = Reachability::probeInterfaces();
    // Either answer is accepted, since it depends on the machine that runs the test.
    EXPECT_TRUE(status == ReachabilityStatus::ReachableViaWiFi || status == ReachabilityStatus::NotReachable);
}

}  // namespace
}  // namespace platform::net
