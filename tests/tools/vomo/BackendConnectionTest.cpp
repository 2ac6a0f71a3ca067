/*
 * Checks that BackendConnection either starts a sample back end inside the test process or takes
 * an address it is given, and that pointAppAtIt sets every AppConfig base URL from that
 * connection's baseUrl. Each test opens a connection and then reads baseUrl and inProcess. The
 * manual-clock test also queries the running back end over HTTP before and after passTime. A fresh
 * TempHome and the unset variables keep one test's addresses and data out of the next.
 */
#include "tools/vomo/BackendConnection.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "app/Network/AppConfig.h"
#include "tests/support/TempHome.h"

namespace vomo::tools {
namespace {

class BackendConnectionTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // Runs after every test, whatever it did, so no base-URL variable set during one test is
        // seen by a later test in the same process.
        for (const char* variable : {"VOMO_BASE_URL", "VOMO_SSO_BASE_URL", "VOMO_VERSION_BASE_URL",
                                     "VOMO_MALL_BASE_URL", "VOMO_IMAGE_BASE_URL", "VOMO_MALL_IMAGE_BASE_URL"})
            unsetenv(variable);
    }
    test::TempHome home;
};

TEST_F(BackendConnectionTest, TheSampleBackEndStartsOnLoopbackWithItsDataInTheAppsFolder) {
    BackendConnection backend;
    // An empty address asks for the in-process sample back end; open's result is falsy on success,
    // so ASSERT_FALSE expects no error.
    ASSERT_FALSE(backend.open(""));
    EXPECT_TRUE(backend.inProcess());
    // rfind at position 0 is a prefix test: it returns 0 only when baseUrl starts with the
    // loopback scheme and host.
    EXPECT_EQ(backend.baseUrl().rfind("http://127.0.0.1:", 0), 0u) << backend.baseUrl();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(home.path()) / BackendConnection::kDataFolder /
                                        "vomo-backend.sqlite"));
    backend.pointAppAtIt();
    EXPECT_EQ(AppConfig::baseUrl(), backend.baseUrl());
    EXPECT_EQ(AppConfig::ssoBaseUrl(), backend.baseUrl());
    EXPECT_EQ(AppConfig::versionBaseUrl(), backend.baseUrl());
    // Image bases are the base URL plus a fixed folder, o2o_img/ for the app and ecos_img/ for the
    // mall.
    EXPECT_EQ(AppConfig::imageBaseUrl(), backend.baseUrl() + "o2o_img/");
    EXPECT_EQ(AppConfig::mallBaseUrl(), backend.baseUrl());
    EXPECT_EQ(AppConfig::mallImageBaseUrl(), backend.baseUrl() + "ecos_img/");
    backend.close();
    EXPECT_FALSE(backend.inProcess());
}

TEST_F(BackendConnectionTest, WithTheManualClockWaitingMovesTheBackEndsClockInWholeSeconds) {
    BackendConnection backend;
    ASSERT_FALSE(backend.open("", true));
    httplib::Client client("127.0.0.1", std::stoi(backend.baseUrl().substr(17)));
    auto remaining = [&] {
        auto reply = client.Get(
            "/dezi/app/index_page/"
            "secKill.ihtml?callback=0&data=%7B%22latitude%22:%2220.03%22,%22longitude%22:"
            "%22110.34%22%7D");
        // With callback=0 the body is JSONP, "0(" + JSON + ")", so dropping two leading characters
        // and the last one leaves the JSON.
        auto json = nlohmann::json::parse(reply->body.substr(2, reply->body.size() - 3));
        return std::stoll(json["obj"]["timeRemain"].get<std::string>());
    };
    const auto before = remaining();
    backend.passTime(1.5);
    backend.passTime(1.5);
    backend.passTime(-4);
    // timeRemain is in milliseconds; after calls of 1.5, 1.5 and −4 seconds it must be exactly
    // 3000 lower.
    EXPECT_EQ(before - remaining(), 3000);
}

TEST_F(BackendConnectionTest, AnotherBackEndIsTakenAtItsAddress) {
    BackendConnection backend;
    // A full address gives no process of its own, and baseUrl comes back with a trailing slash.
    ASSERT_FALSE(backend.open("http://127.0.0.1:8080"));
    EXPECT_FALSE(backend.inProcess());
    EXPECT_EQ(backend.baseUrl(), "http://127.0.0.1:8080/");
    backend.pointAppAtIt();
    EXPECT_EQ(AppConfig::imageUrl("goods/1.png"), "http://127.0.0.1:8080/o2o_img/goods/1.png");
}

}  // namespace
}  // namespace vomo::tools
