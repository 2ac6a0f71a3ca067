/*
 * Checks LocationManager against the shared LocationSystem, whose authorization status, services
 * switch, prompt answer and errors the tests set directly. Each manager reports the current status
 * once on a later loop turn after creation, then each real status change and each error, always
 * when loop().runUntilIdle() runs, and nothing once its delegate is cleared or it is destroyed.
 * requestWhenInUseAuthorization is counted on each call but shows a prompt only while the status
 * is undecided and services are on.
 */
#include "platform/services/LocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/services/LocationSystem.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

// Records each status and error the manager passes on, in order.
struct StatusRecorder : LocationManagerDelegate {
    std::vector<int> statuses;
    std::vector<foundation::Error> errors;
    void didChangeAuthorizationStatus(LocationManager&, int status) override { statuses.push_back(status); }
    void didFailWithError(LocationManager&, const foundation::Error& error) override {
        errors.push_back(error);
    }
};

class LocationManagerTest : public vomo::test::ServicesTest {
  protected:
    LocationSystem& system() { return LocationSystem::shared(); }
};

TEST_F(LocationManagerTest, CreationReportsTheCurrentStatusOnALaterTurn) {
    // Each of the statuses 0 through 4 is reported once, and only after the loop runs.
    for (int status = 0; status <= 4; ++status) {
        system().setAuthorizationStatus(status);
        StatusRecorder recorder;
        LocationManager manager(&recorder);
        EXPECT_TRUE(recorder.statuses.empty()) << "reported before the loop turned, status " << status;
        loop().runUntilIdle();
        EXPECT_EQ(recorder.statuses, std::vector<int>{status});
    }
}

TEST_F(LocationManagerTest, EveryChangeReachesEveryManagerOnce) {
    StatusRecorder a, b;
    LocationManager first(&a);
    LocationManager second(&b);
    loop().runUntilIdle();
    system().setAuthorizationStatus(kAuthorizationStatusDenied);
    system().setAuthorizationStatus(kAuthorizationStatusDenied);  // no change, no report
    system().setAuthorizationStatus(kAuthorizationStatusAuthorizedWhenInUse);
    loop().runUntilIdle();
    // 0 comes from creation; the repeated denied setting is dropped, leaving 2 then 4.
    const std::vector<int> expected{0, 2, 4};
    EXPECT_EQ(a.statuses, expected);
    EXPECT_EQ(b.statuses, expected);
}

TEST_F(LocationManagerTest, RequestWhenInUsePromptsOnlyWhileUndecidedAndServicesAreOn) {
    struct Case {
        const char* what;
        int statusBefore;
        bool servicesOn;
        std::optional<int> answer;
        bool promptShowing;
        std::vector<int> reports;  // after the creation report
    };
    const Case cases[] = {
        {"answered with when-in-use", 0, true, 4, false, {4}},
        {"answered with denied", 0, true, 2, false, {2}},
        {"left open", 0, true, std::nullopt, true, {}},
        {"already denied", 2, true, 4, false, {}},
        {"already allowed always", 3, true, 4, false, {}},
        {"services off", 0, false, 4, false, {}},
    };
    for (const auto& c : cases) {
        // The system is shared by all cases, so it is reset before each one to drop the last
        // case's prompt and counters.
        system().reset();
        system().setAuthorizationStatus(c.statusBefore);
        system().setLocationServicesEnabled(c.servicesOn);
        system().setPromptAnswer(c.answer);
        StatusRecorder recorder;
        LocationManager manager(&recorder);
        loop().runUntilIdle();
        // Drops the creation report so only what the request causes is compared.
        recorder.statuses.clear();
        manager.requestWhenInUseAuthorization();
        loop().runUntilIdle();
        EXPECT_EQ(recorder.statuses, c.reports) << c.what;
        EXPECT_EQ(system().promptShowing(), c.promptShowing) << c.what;
        // The request is counted even where no prompt is shown.
        EXPECT_EQ(system().whenInUseRequestCount(), 1) << c.what;
    }
}

TEST_F(LocationManagerTest, AnOpenPromptAnsweredLaterIsReported) {
    StatusRecorder recorder;
    LocationManager manager(&recorder);
    manager.requestWhenInUseAuthorization();
    loop().runUntilIdle();
    ASSERT_TRUE(system().promptShowing());
    system().setAuthorizationStatus(kAuthorizationStatusAuthorizedWhenInUse);
    loop().runUntilIdle();
    EXPECT_FALSE(system().promptShowing());
    // 0 is the creation report; 4 arrives when the open prompt is answered.
    EXPECT_EQ(recorder.statuses, (std::vector<int>{0, 4}));
}

TEST_F(LocationManagerTest, FailuresReachTheDelegate) {
    StatusRecorder recorder;
    LocationManager manager(&recorder);
    system().failWithError(foundation::Error{"kCLErrorDomain", 0, "unknown"});
    loop().runUntilIdle();
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].code, 0);
}

TEST_F(LocationManagerTest, ClearedDelegateOrDestroyedManagerHearsNothing) {
    StatusRecorder cleared;
    LocationManager manager(&cleared);
    manager.setDelegate(nullptr);
    StatusRecorder gone;
    auto destroyed = std::make_unique<LocationManager>(&gone);
    // Nothing the destroyed manager had pending may reach its delegate on the next loop turn.
    destroyed.reset();
    system().setAuthorizationStatus(kAuthorizationStatusAuthorizedAlways);
    system().failWithError(foundation::Error{"kCLErrorDomain", 0, "unknown"});
    loop().runUntilIdle();
    EXPECT_TRUE(cleared.statuses.empty());
    EXPECT_TRUE(cleared.errors.empty());
    EXPECT_TRUE(gone.statuses.empty());
}

}  // namespace
}  // namespace platform::services
