#pragma once

#include <cstdlib>
#include <memory>

#include "app/Network/RequestManager.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// A fresh data folder, the back end at an in-process server, and a request manager that talks to it.
class ManagerFixture : public LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", (server.baseUrl() + "/").c_str(), 1);
        platform::foundation::UserDefaults::resetStandard();
        manager = RequestManager::manager();
    }
    void TearDown() override {
        manager.reset();
        unsetenv("VOMO_BASE_URL");
        platform::foundation::UserDefaults::resetStandard();
        LoopTest::TearDown();
    }

    TempHome home;
    TestServer server;
    std::shared_ptr<RequestManager> manager;
};

}  // namespace vomo::test
