#pragma once

#include <cstdlib>
#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// A fresh phone for each launch case: empty data folder, the back end at an in-process server, build 10,
/// nothing registered, no cookies.
class LaunchFixture : public LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.baseUrl().c_str(), 1);
        platform::foundation::BundleInfo bundle;
        bundle.build = "10";
        platform::foundation::Bundle::setCurrent(bundle);
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::ui::AlertView::resetRecord();
    }
    void TearDown() override {
        // The screens' answers come while the server, the home and the addresses are still theirs.
        settleRequests();
        platform::ui::Application::sharedApplication().setDelegate(nullptr);
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::foundation::Bundle::reset();
        unsetenv("VOMO_BASE_URL");
        LoopTest::TearDown();
    }

    TempHome home;
    TestServer server;
};

}  // namespace vomo::test
