/*
 * Checks that MapManager::start answers at once whether it took the key and delivers the network
 * and permission states only on a later loop turn, using the states set beforehand through the
 * static setReportedStates.
 */
#include "platform/services/MapManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

struct StateRecorder : MapGeneralDelegate {
    std::vector<std::string> calls;
    void onGetNetworkState(int state) override { calls.push_back("network " + std::to_string(state)); }
    void onGetPermissionState(int state) override { calls.push_back("permission " + std::to_string(state)); }
};

class MapManagerTest : public vomo::test::ServicesTest {};

TEST_F(MapManagerTest, StartReportsStatesLaterOrRefusesWithoutAKey) {
    struct Case {
        const char* what;
        std::string key;
        int network, permission;
        bool accepted;
        std::vector<std::string> calls;
    };
    // A key the service rejects is still accepted by start; the rejection arrives later as
    // permission -300. An empty key is refused and nothing is reported.
    const Case cases[] = {
        {"key accepted", "Ab3dEf6hIj9lMn2pQr5tUv8x", 0, 0, true, {"network 0", "permission 0"}},
        {"key rejected by the service",
         "Ab3dEf6hIj9lMn2pQr5tUv8x",
         0,
         -300,
         true,
         {"network 0", "permission -300"}},
        {"no key", "", 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        // Set before the manager exists so the start below reports these values.
        MapManager::setReportedStates(c.network, c.permission);
        StateRecorder recorder;
        MapManager manager;
        EXPECT_EQ(manager.start(c.key, &recorder), c.accepted) << c.what;
        EXPECT_TRUE(recorder.calls.empty()) << c.what;
        loop().runUntilIdle();
        EXPECT_EQ(recorder.calls, c.calls) << c.what;
        EXPECT_EQ(manager.started(), c.accepted) << c.what;
    }
}

TEST_F(MapManagerTest, ADestroyedManagerReportsNothing) {
    StateRecorder recorder;
    auto manager = std::make_unique<MapManager>();
    ASSERT_TRUE(manager->start("key", &recorder));
    // Destroying the manager before the loop turns drops its pending reports.
    manager.reset();
    loop().runUntilIdle();
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
}  // namespace platform::services
