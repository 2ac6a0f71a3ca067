#pragma once

#include <string>

#include "platform/services/LocationSystem.h"
#include "platform/services/MapManager.h"
#include "platform/services/MapScript.h"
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
        resetWorld();
    }

    static std::string fixture(const std::string& name) {
        return std::string(VOMO_FIXTURES_DIR) + "/services/" + name;
    }

  private:
    static void resetWorld() {
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
        platform::services::MapManager::setReportedStates(0, 0);
    }
};

}  // namespace vomo::test
