/*
 * Tests VOMOHTTPRequest's version check. It sends a GET whose query lists app and device values,
 * with the device model derived from the machine name and an installation identifier kept in the
 * keychain per build. check() makes a fresh manager, sets its timeout, runs one check with fixed
 * home-page values against the test server, and waits until the completion has run once and the
 * loop is idle. Before each test the fixture sets the machine to iPhone7,2 and a fixed vendor
 * identifier, and it resets the device info afterwards.
 */
#include "app/Network/VOMOHTTPRequest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/Device.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/LogCapture.h"
#include "platform/net/UrlError.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo {
namespace {

namespace pf = platform::foundation;
using test::TestServer;

const std::string kCheckPath = "/QK_AppVersion/system/appUpgradedVersion/checkVersion.do";
const std::string kVendor = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

class VOMOHTTPRequestTest : public test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        setDevice("iPhone7,2", kVendor);
    }
    void TearDown() override {
        pf::Device::reset();
        LoopTest::TearDown();
    }

    static void setDevice(const std::string& machine, std::optional<std::string> vendor) {
        pf::DeviceInfo info = pf::Device::current();
        info.machine = machine;
        info.identifierForVendor = std::move(vendor);
        pf::Device::setCurrent(info);
    }

    struct Outcome {
        int calls = 0;
        nlohmann::json reply;
        std::optional<pf::Error> error;
    };

    /// Runs one check of build `build` with the values the home page sends, waits for its completion.
    Outcome check(const std::string& build = "20", const std::string& osVersion = "iOS",
                  double timeout = 10) {
        auto request = VOMOHTTPRequest::manager();
        request->setTimeoutInterval(timeout);
        Outcome outcome;
        request->requestVersionInfoByAppKey(
            "v201506180001", "1.0", "2.1.0", osVersion, build, "375.0X667.0", "", "",
            server.url(kCheckPath + "?"),
            [&](const nlohmann::json& reply, const std::optional<pf::Error>& error) {
                ++outcome.calls;
                outcome.reply = reply;
                outcome.error = error;
            });
        EXPECT_TRUE(runUntil([&] { return outcome.calls > 0; }));
        loop().runUntilIdle();
        EXPECT_EQ(outcome.calls, 1);
        return outcome;
    }

    test::TempHome home;
    TestServer server;
};

TEST_F(VOMOHTTPRequestTest, KnownDeviceSendsItsModelAndIdentifierInTheQuery) {
    // This service replies with plain JSON, without the callback wrapper.
    server.setDefaultReply(TestServer::Reply::text("{\"code\":\"0\"}"));
    pf::LogCapture log;
    check();
    // iPhone7,2 maps to "iPhone 6", yet the query and the log carry it without the blank, as
    // iPhone6. idfa is the kept identifier, here the vendor identifier.
    const std::string query =
        "appKey=v201506180001&sdkVersion=1.0&appVersion=2.1.0&osVersion=iOS&build=20&"
        "screen=375.0X667.0&deviceModel=iPhone6&idfa=" +
        kVendor;
    EXPECT_EQ(server.lastRequest().target, kCheckPath + "?" + query);
    EXPECT_EQ(server.lastRequest().method, "GET");
    // Four lines in this order: the model, the query, the full address, and the parsed reply after
    // "resultDic ".
    std::vector<std::string> expected = {
        "deviceModel :iPhone6",
        "requestVersionInfoByAppKey->params :" + query,
        "requestVersionInfoByAppKey->urlStr :" + server.url(kCheckPath + "?" + query),
        "resultDic {\"code\":\"0\"}",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(VOMOHTTPRequestTest, ValuesThatNeedEscapingAreEscapedTwice) {
    server.setDefaultReply(TestServer::Reply::text("{}"));
    setDevice("iPhone9,9", kVendor);
    // The blank in "iPhone OS" is escaped twice, as %2520. The unknown machine iPhone9,9 passes
    // through unmapped, with its comma left unescaped.
    check("20", "iPhone OS");
    std::string target = server.lastRequest().target;
    EXPECT_NE(target.find("&osVersion=iPhone%2520OS&"), std::string::npos) << target;
    EXPECT_NE(target.find("&deviceModel=iPhone9,9&"), std::string::npos) << target;
}

TEST_F(VOMOHTTPRequestTest, InstallationIdentifierIsKeptPerBuild) {
    server.setDefaultReply(TestServer::Reply::text("{}"));
    check("20");
    // The identifier is kept under the build number as the service and "UUID" as the account.
    EXPECT_EQ(pf::Keychain::passwordForService("20", "UUID"), kVendor);

    // The same build sends what it kept, even after the vendor identifier changed.
    setDevice("iPhone7,2", "11111111-2222-3333-4444-555555555555");
    // Build 20 already holds an identifier, so the new vendor identifier is ignored.
    check("20");
    EXPECT_NE(server.lastRequest().target.find("&idfa=" + kVendor), std::string::npos);

    // A new build keeps the identifier of its first check.
    check("21");
    EXPECT_NE(server.lastRequest().target.find("&idfa=11111111-2222-3333-4444-555555555555"),
              std::string::npos);
    // A build without a kept identifier stores the vendor identifier in force at its first check.
    EXPECT_EQ(pf::Keychain::passwordForService("21", "UUID"), "11111111-2222-3333-4444-555555555555");
}

TEST_F(VOMOHTTPRequestTest, CompletionCases) {
    struct Case {
        const char* name;
        TestServer::Reply reply;
        bool wantReply;
        bool wantError;
    };
    // Bodies that are not JSON, JSON that is not an object, and JSON nested 100000 levels deep all
    // give neither a reply nor an error. Only a closed connection gives an error.
    const std::vector<Case> cases = {
        {"update offered", TestServer::Reply::json(R"({"code":"0","obj":{"updateType":"1","url":"u"}})"),
         true, false},
        {"body that is not json", TestServer::Reply::html("<html>busy</html>"), false, false},
        {"json that is not an object", TestServer::Reply::json("[1,2]"), false, false},
        {"json nested past the limit",
         TestServer::Reply::json("{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         false, false},
        {"no body: connection closed", TestServer::Reply::closed(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.replyOnce(kCheckPath, c.reply);
        Outcome outcome = check();
        EXPECT_EQ(outcome.reply.is_object(), c.wantReply);
        // Whatever the body, the reply is either an object or null, never an array or another
        // value.
        EXPECT_TRUE(outcome.reply.is_object() || outcome.reply.is_null());
        EXPECT_EQ(outcome.error.has_value(), c.wantError);
    }
}

TEST_F(VOMOHTTPRequestTest, ServiceThatDoesNotAnswerEndsInTheTimeoutError) {
    server.setDefaultReply(TestServer::Reply::silence());
    // The 0.3 second timeout goes through check(), which sets it on the fresh manager before
    // sending.
    Outcome outcome = check("20", "iOS", 0.3);
    EXPECT_TRUE(outcome.reply.is_null());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, platform::net::kUrlErrorTimedOut);
    // Lets the server answer the held request so that the fixture can shut it down.
    server.releaseSilent();
}

TEST_F(VOMOHTTPRequestTest, MachineNamesMapToModelNames) {
    // Known machine names map to model names, while unknown names and the empty name come back
    // unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"iPhone1,1", "iPhone 2G"},     {"iPhone3,3", "iPhone 4"},   {"iPhone5,4", "iPhone 5c"},
        {"iPhone7,1", "iPhone 6 Plus"}, {"iPhone7,2", "iPhone 6"},   {"iPhone8,2", "iPhone 6s Plus"},
        {"iPod5,1", "iPod Touch 5G"},   {"iPad2,7", "iPad Mini 1G"}, {"iPad4,6", "iPad Mini 2G"},
        {"x86_64", "iPhone Simulator"}, {"iPhone9,1", "iPhone9,1"},  {"", ""},
    };
    for (const auto& [machine, model] : cases) {
        EXPECT_EQ(VOMOHTTPRequest::modelNameForMachine(machine), model) << machine;
    }
    setDevice("iPhone8,1", kVendor);
    // iphoneType reads the current device's machine name and maps it the same way.
    EXPECT_EQ(VOMOHTTPRequest::manager()->iphoneType(), "iPhone 6s");
}

}  // namespace
}  // namespace vomo
