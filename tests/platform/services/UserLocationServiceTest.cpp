/*
 * Checks the user location service against positions, errors and permission state scripted in
 * MapScript and LocationSystem. Starting reports the current position once, on a later turn. While
 * the service runs, a move is reported only when it exceeds the distance filter, and stopping
 * drops a report still pending. When no position can be given, the delegate gets a single
 * kCLErrorDomain error instead. PositionRecorder keeps positions and errors in arrival order.
 */
#include "platform/services/UserLocationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

struct PositionRecorder : UserLocationServiceDelegate {
    std::vector<LocationCoordinate2D> positions;
    std::vector<foundation::Error> errors;
    void didUpdateUserLocation(UserLocationService&, const UserLocation& location) override {
        positions.push_back(location.coordinate);
    }
    void didFailToLocateUserWithError(UserLocationService&, const foundation::Error& error) override {
        errors.push_back(error);
    }
};

class UserLocationServiceTest : public vomo::test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        service.setDelegate(&recorder);
        // A filter of 1.0 by default, so any real move is reported unless a test raises it.
        service.setDistanceFilter(1.0);
    }
    MapScript& script() { return MapScript::shared(); }

    PositionRecorder recorder;
    UserLocationService service;
    const LocationCoordinate2D here{31.2304, 121.4737};
};

TEST_F(UserLocationServiceTest, StartReportsThePositionOnALaterTurnOnce) {
    script().setUserPosition(here);
    service.startUserLocationService();
    EXPECT_TRUE(recorder.positions.empty());
    loop().runUntilIdle();
    ASSERT_EQ(recorder.positions.size(), 1u);
    EXPECT_EQ(recorder.positions[0], here);
    // A second turn with the position unchanged must not report again.
    loop().runUntilIdle();
    EXPECT_EQ(recorder.positions.size(), 1u);
}

TEST_F(UserLocationServiceTest, StoppingBeforeTheReportDropsIt) {
    script().setUserPosition(here);
    service.startUserLocationService();
    // Stopping before the loop turns drops the report already scheduled, and the later start
    // schedules a fresh one.
    service.stopUserLocationService();
    loop().runUntilIdle();
    EXPECT_TRUE(recorder.positions.empty());
    service.startUserLocationService();
    loop().runUntilIdle();
    EXPECT_EQ(recorder.positions.size(), 1u);
}

TEST_F(UserLocationServiceTest, MovesAreReportedOnlyBeyondTheDistanceFilter) {
    script().setUserPosition(here);
    // Worked trace with a filter of 50. The start gives the first report. The 11 m move stays
    // under 50 and is not reported, but the 360 m move is. The move back after stopping is not,
    // which leaves two positions.
    service.setDistanceFilter(50);
    service.startUserLocationService();
    loop().runUntilIdle();
    script().setUserPosition(LocationCoordinate2D{31.2305, 121.4737});  // about 11 m
    loop().runUntilIdle();
    script().setUserPosition(LocationCoordinate2D{31.2330, 121.4760});  // about 360 m
    loop().runUntilIdle();
    service.stopUserLocationService();
    script().setUserPosition(here);
    loop().runUntilIdle();
    ASSERT_EQ(recorder.positions.size(), 2u);
    EXPECT_EQ(recorder.positions[1], (LocationCoordinate2D{31.2330, 121.4760}));
}

TEST_F(UserLocationServiceTest, FailuresInsteadOfAPosition) {
    struct Case {
        const char* what;
        bool hasPosition;
        std::optional<foundation::Error> scripted;
        int status;
        bool servicesOn;
        long code;
    };
    // Per case: with no fix the code is 0, and a scripted error passes its own code 2 through.
    // Status 2, status 1 and disabled services all give code 1.
    const Case cases[] = {
        {"no fix", false, std::nullopt, 4, true, 0},
        {"scripted failure", true, foundation::Error{"kCLErrorDomain", 2, "network"}, 4, true, 2},
        {"permission denied", true, std::nullopt, 2, true, 1},
        {"permission restricted", true, std::nullopt, 1, true, 1},
        {"services off", true, std::nullopt, 4, false, 1},
    };
    for (const auto& c : cases) {
        // Both scripted services are reset for each case, since ServicesTest resets them only
        // around the whole test.
        script().reset();
        LocationSystem::shared().reset();
        if (c.hasPosition) {
            script().setUserPosition(here);
        }
        script().setLocateError(c.scripted);
        LocationSystem::shared().setAuthorizationStatus(c.status);
        LocationSystem::shared().setLocationServicesEnabled(c.servicesOn);
        // The recorder is replaced by assignment, so the service's delegate pointer still points
        // to it.
        recorder = PositionRecorder{};
        // Stopping first makes start begin a fresh locate rather than carry on with the previous
        // case's.
        service.stopUserLocationService();
        service.startUserLocationService();
        loop().runUntilIdle();
        EXPECT_TRUE(recorder.positions.empty()) << c.what;
        ASSERT_EQ(recorder.errors.size(), 1u) << c.what;
        EXPECT_EQ(recorder.errors[0].domain, "kCLErrorDomain") << c.what;
        EXPECT_EQ(recorder.errors[0].code, c.code) << c.what;
    }
}

TEST_F(UserLocationServiceTest, NotYetDecidedPermissionStillLocates) {
    script().setUserPosition(here);
    // Relies on the authorization status left by the reset, which this test treats as not yet
    // decided; that status must not block locating.
    service.startUserLocationService();
    loop().runUntilIdle();
    EXPECT_EQ(recorder.positions.size(), 1u);
}

TEST_F(UserLocationServiceTest, DestroyedOrClearedServiceCallsNothing) {
    script().setUserPosition(here);
    PositionRecorder other;
    auto doomed = std::make_unique<UserLocationService>();
    doomed->setDelegate(&other);
    doomed->startUserLocationService();
    doomed.reset();
    service.startUserLocationService();
    // The delegate is cleared while the start is pending. The later move shows that a running
    // service with no delegate reports to no one.
    service.setDelegate(nullptr);
    loop().runUntilIdle();
    script().setUserPosition(LocationCoordinate2D{31.3, 121.5});
    loop().runUntilIdle();
    EXPECT_TRUE(other.positions.empty());
    EXPECT_TRUE(recorder.positions.empty());
}

}  // namespace
}  // namespace platform::services
