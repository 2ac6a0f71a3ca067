/*
 * Tests MallCommand against a local TestServer that the environment makes the mall and SSO base.
 * Each case queues a reply, parses a command line with CommandParser and runs it through the
 * shared Settler. The outcome's message and the command's printout must both equal the request
 * line followed by records, reply and error lines. Malformed lines must fail before any request is
 * sent. User defaults and the alert record are reset on both sides of every test, so tests see
 * none of each other's state.
 */
#include "tools/vomo/MallCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"
#include "tools/vomo/CommandParser.h"
#include "tools/vomo/Settler.h"

namespace vomo::tools {
namespace {

using test::TestServer;

class MallCommandTest : public test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // In the printouts these bases appear as MALL and SSO before the sent path.
        setenv("VOMO_MALL_BASE_URL", (server.baseUrl() + "/").c_str(), 1);
        setenv("VOMO_SSO_BASE_URL", (server.baseUrl() + "/").c_str(), 1);
        platform::foundation::UserDefaults::resetStandard();
        platform::ui::AlertView::resetRecord();
    }
    void TearDown() override {
        unsetenv("VOMO_MALL_BASE_URL");
        unsetenv("VOMO_SSO_BASE_URL");
        platform::foundation::UserDefaults::resetStandard();
        platform::ui::AlertView::resetRecord();
        LoopTest::TearDown();
    }

    static TestServer::Reply mall(const std::string& json) {
        // A JSONP call named 0, matching the jsonpCallback=0 every mall request carries.
        return TestServer::Reply::bytes("0(" + json + ");", "application/javascript");
    }

    // patience defaults to 5 and is passed straight to MallCommand::run with the shared settler.
    CommandExecutor::Outcome run(MallCommand& command, const std::string& line, double patience = 5) {
        auto parsed = CommandParser::parse(line);
        EXPECT_TRUE(parsed.command.has_value()) << line;
        return command.run(*parsed.command, settler, patience);
    }

    test::TempHome home;
    TestServer server;
    Settler settler{loop()};
};

TEST_F(MallCommandTest, PrintsWhatWasSentAndEachArgumentInTheShapesOrder) {
    const std::string settings = "/mall/main/mobileGetProperty.ihtml";
    const std::string member = "/mall/member/mobileLoginMemberInfo.ihtml";
    struct Case {
        std::string path;
        TestServer::Reply reply;
        std::string line;
        std::string printout;
    };
    const std::string sent = "GET MALL/mall/main/mobileGetProperty.ihtml?jsonpCallback=0\n";
    const std::string asked = "GET MALL/mall/member/mobileLoginMemberInfo.ihtml?jsonpCallback=0\n";
    // A true result prints records 1 and the model, and a false one prints records 0. An empty
    // body prints records nil. A 503 gives records 0 with error -1011. A body that is not JSON
    // inside the call gives reply nil with error 3840. The trailing colon in the second line still
    // names the same method.
    const std::vector<Case> cases = {
        {settings, mall(R"({"result":true,"propertiesConstant":{"CommodityImgPath":"p/","Appversion":3.2}})"),
         "mall requestImagePathCompletion",
         sent + "records 1\n<QKB2CRemoteServerSettingModel imgPath=p/ appVersion=3.2>\nerror nil\n"},
        {settings, mall(R"({"result":false,"message":"维护中"})"),
         "mall requestImagePathCompletion:", sent + "records 0\nerror nil\n"},
        {settings, TestServer::Reply::text("", 200), "mall requestImagePathCompletion",
         sent + "records nil\nerror nil\n"},
        {settings, TestServer::Reply::text("down", 503), "mall requestImagePathCompletion",
         sent + "records 0\nerror -1011 Request failed: service unavailable (503)\n"},
        {member, mall(R"({"result":true,"member":{"mobile":"13800138000"}})"),
         "mall requestQKB2CCheckUserLoginCompletion",
         asked + R"(reply {"member":{"mobile":"13800138000"},"result":true})" + "\nerror nil\n"},
        {member, TestServer::Reply::text("0(oops);"), "mall requestQKB2CCheckUserLoginCompletion",
         asked + "reply nil\nerror 3840 The data couldn't be read because it isn't in the correct format.\n"},
        {"/mobi/sso-v1/success.do", mall(R"({"result":true})"), "mall requestO2OWebLoginToB2cCompletion",
         "GET SSO/mobi/sso-v1/success.do?appId=9A3F6C1E7B2D48E05C9B1A7F3E6D2C84\n"
         R"(reply {"result":true})"
         "\nerror nil\n"},
    };
    MallCommand command;
    // One command object serves every case in turn, so its printout must hold only the latest run.
    for (const Case& c : cases) {
        server.replyOnce(c.path, c.reply);
        const auto outcome = run(command, c.line);
        EXPECT_TRUE(outcome.ok) << c.line << ": " << outcome.message;
        EXPECT_EQ(outcome.message, c.printout) << c.line;
        EXPECT_EQ(command.printout(), c.printout) << c.line;
    }
    // The failed settings showed their alert.
    ASSERT_EQ(platform::ui::AlertView::shownAlerts().size(), 1u);
    EXPECT_EQ(platform::ui::AlertView::shownAlerts()[0]->message(), "维护中");
}

TEST_F(MallCommandTest, AGoodsDetailAddsOneLinePerOptionWithItsValuesInFirstSeenOrder) {
    // The path starts with two slashes, and the printed request keeps both after MALL.
    const std::string path = "//mall/commodity/mobileGetCommodityDetail.ihtml";
    const std::string sent = "GET MALL" + path + "?jsonpCallback=0&prodNo=P2\n";
    // P1 and P2 list their options in opposite orders and P3 has only colour. Options are
    // therefore printed in the order first met, 颜色 from P1, and each value once: 颜色 gets 红 then 蓝,
    // and 尺码 gets S then M. The reply is printed with its keys in sorted order.
    const std::string products =
        R"([{"prodNo":"P1","spec":[{"specName":"颜色","specValue":"红"},{"specName":"尺码","specValue":"S"}]},)"
        R"({"prodNo":"P2","spec":[{"specName":"尺码","specValue":"M"},{"specName":"颜色","specValue":"红"}]},)"
        R"({"prodNo":"P3","spec":[{"specName":"颜色","specValue":"蓝"}]}])";
    server.replyOnce(path, mall(R"({"result":true,"prodSpecInfo":)" + products + "}"));
    MallCommand command;
    auto outcome = run(command, "mall requestGoodsDetailWithProductNo prodNo=P2");
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(outcome.message, sent + "records nil\nerror nil\nreply {\"prodSpecInfo\":" + products +
                                   ",\"result\":true}\nspec 颜色: 红 蓝\nspec 尺码: S M\n");

    // No reply, no options.
    server.replyOnce(path, mall(R"({"result":false,"message":"商品不存在或已下架"})"));
    outcome = run(command, "mall requestGoodsDetailWithProductNo prodNo=P2");
    EXPECT_EQ(outcome.message, sent + "records 0\nerror nil\nreply nil\n");
}

TEST_F(MallCommandTest, RefusesAMethodOrKeyItDoesNotKnowAndSendsNothing) {
    MallCommand command;
    // A missing method, an unknown method, an unknown key, and an argument not in key=value form.
    for (const char* line : {"mall", "mall requestNothing", "mall requestImagePathCompletion pageNo=1",
                             "mall requestImagePathCompletion justaword"}) {
        const auto outcome = run(command, line);
        EXPECT_FALSE(outcome.ok) << line;
        EXPECT_FALSE(outcome.message.empty()) << line;
        EXPECT_EQ(command.printout(), "") << line;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace vomo::tools
