/*
 * Gives each mall test a fresh data folder, an in-process server standing in for the mall and
 * sign-on back ends, and a request manager made after the environment points at that server. SetUp
 * and TearDown reset the same shared state (user defaults, cookies and the alert record), so no
 * test sees another's. mall wraps a JSON text the way the mall answers.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Network/RequestManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/AlertView.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// A fresh data folder, the mall back end and the sign-on pages at an in-process server, and a request
/// manager that talks to it.
class MallFixture : public LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // The base URLs end in a slash and are set before RequestManager::manager() is called.
        setenv("VOMO_MALL_BASE_URL", (server.baseUrl() + "/").c_str(), 1);
        setenv("VOMO_SSO_BASE_URL", (server.baseUrl() + "/").c_str(), 1);
        setenv("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img/", 1);
        platform::foundation::UserDefaults::resetStandard();
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::ui::AlertView::resetRecord();
        manager = RequestManager::manager();
    }
    void TearDown() override {
        // The manager is released first, before the variables and stores it was made with are
        // reset and the loop is torn down.
        manager.reset();
        for (const char* variable : {"VOMO_MALL_BASE_URL", "VOMO_SSO_BASE_URL", "VOMO_MALL_IMAGE_BASE_URL"})
            unsetenv(variable);
        platform::foundation::UserDefaults::resetStandard();
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::ui::AlertView::resetRecord();
        LoopTest::TearDown();
    }

    /// "0(" + json + ");" as the mall answers.
    static TestServer::Reply mall(const std::string& json) {
        // Sent as bytes with a JavaScript content type; tests that need a broken or unwrapped body
        // use TestServer::Reply::text instead.
        return TestServer::Reply::bytes("0(" + json + ");", "application/javascript; charset=UTF-8");
    }

    // Declared before server, so the folder is made first and destroyed last.
    TempHome home;
    TestServer server;
    std::shared_ptr<RequestManager> manager;
};

}  // namespace vomo::test
