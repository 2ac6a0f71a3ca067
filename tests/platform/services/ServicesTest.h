/*
 * Gives service tests a common base. SetUp and TearDown wrap LoopTest's own and call resetWorld
 * each time, so state scripted into a shared service in one case is gone by the next. fixture()
 * turns a file name into a path under the services fixtures folder.
 */
#pragma once

#include <string>

#include "platform/services/AlipayService.h"
#include "platform/services/AppUrlHandOver.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapManager.h"
#include "platform/services/MapScript.h"
#include "platform/services/ShareService.h"
#include "platform/services/Statistics.h"
#include "platform/services/UnionPayService.h"
#include "platform/services/WechatApi.h"
#include "tests/support/LoopTest.h"

namespace vomo::test {

/// Loop fixture that also puts the process-wide stand-ins back to a fresh state before and after a case.
class ServicesTest : public LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        resetWorld();
    }
    void TearDown() override {
        LoopTest::TearDown();
        // The reset runs after LoopTest's teardown as well as before each case, so even changes
        // made during teardown are cleared before the next case.
        resetWorld();
    }

    static std::string fixture(const std::string& name) {
        // VOMO_FIXTURES_DIR is a compile-time macro. For example, fixture("places.json") yields
        // that directory followed by "/services/places.json".
        return std::string(VOMO_FIXTURES_DIR) + "/services/" + name;
    }

  private:
    static void resetWorld() {
        // Each shared service is reset through its own reset call, except MapManager, whose
        // reported states are set back to zero instead.
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
        platform::services::MapManager::setReportedStates(0, 0);
        platform::services::AppUrlHandOver::shared().reset();
        platform::services::AlipayService::defaultService().reset();
        platform::services::WechatApi::shared().reset();
        platform::services::UnionPayService::shared().reset();
        platform::services::ShareService::shared().reset();
        platform::services::Statistics::shared().reset();
    }
};

}  // namespace vomo::test
