#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Mall/QKB2CGoodsDetailModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/AlertView.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;

// The path begins with a slash of its own, after the base address's: two slashes arrive.
const std::string kDetailPath = "//mall/commodity/mobileGetCommodityDetail.ihtml";

class MallGoodsDetailRequestTest : public MallFixture {
  protected:
    /// The completion's arguments of one detail request, as "records error reply": records "nil" or
    /// "[N]", error "nil" or its code, reply "nil" or its JSON.
    std::string detail(const Text& prodNo) {
        std::vector<std::string> calls;
        manager->requestGoodsDetailWithProductNo(
            prodNo, [&calls](const MallRecords<std::shared_ptr<QKB2CGoodsDetailModel>>& records,
                             const MallError& error, const json& reply) {
                calls.push_back((records ? "[" + std::to_string(records->size()) + "]" : std::string("nil")) +
                                " " + (error ? std::to_string(error->code) : std::string("nil")) + " " +
                                (reply.is_null() ? std::string("nil") : reply.dump()));
            });
        EXPECT_TRUE(settleRequests());
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? "" : calls.front();
    }
};

TEST_F(MallGoodsDetailRequestTest, PassesTheReplyAloneOrAnEmptyListOnEachOutcome) {
    struct Case {
        const char* name;
        TestServer::Reply reply;
        std::string calls;
    };
    const std::vector<Case> cases = {
        {"passed", mall(R"({"result":true,"commodityData":{"commoName":"椰子壳收纳碗"}})"),
         R"(nil nil {"commodityData":{"commoName":"椰子壳收纳碗"},"result":true})"},
        {"failed", mall(R"({"result":false,"message":"商品不存在或已下架"})"), "[0] nil nil"},
        {"no result", mall(R"({"commodityData":{}})"), "[0] nil nil"},
        {"no text", TestServer::Reply::text(""), "nil nil nil"},
        {"not JSON", TestServer::Reply::text("0(<html>);"), "nil 3840 nil"},
        {"transport", TestServer::Reply::text("down", 503), "[0] -1011 nil"},
    };
    for (const Case& c : cases) {
        server.replyOnce(kDetailPath, c.reply);
        EXPECT_EQ(detail(std::string("P100201")), c.calls) << c.name;
    }
    // A failed test shows nothing of its own.
    EXPECT_TRUE(platform::ui::AlertView::shownAlerts().empty());
}

TEST_F(MallGoodsDetailRequestTest, TheNumberEndsThePathAsItIsAndTheRequestLogsNoRecords) {
    server.reply(kDetailPath, mall(R"({"result":true})"));
    platform::foundation::LogCapture log;
    detail(std::string("P100201"));
    const std::string target = kDetailPath + "?jsonpCallback=0&prodNo=P100201";
    EXPECT_EQ(server.lastRequest().target, target);
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
        if (line.rfind("request", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "requestGoodsDetailWithProductNo->urlStr :" + server.baseUrl() + target,
                         R"(requestGoodsDetailWithProductNo->responseStr :0({"result":true});)",
                         R"(requestGoodsDetailWithProductNo->resultDic :{"result":true})"}));

    // Not escaped: the marks a URL may hold go as they are; an absent number is "(null)".
    detail(std::string("P1/2;x=3"));
    EXPECT_EQ(server.lastRequest().target, kDetailPath + "?jsonpCallback=0&prodNo=P1/2;x=3");
    detail(std::nullopt);
    EXPECT_EQ(server.lastRequest().target, kDetailPath + "?jsonpCallback=0&prodNo=(null)");
    // A space leaves the address invalid: it fails unsent.
    const auto sent = server.requestCount();
    EXPECT_EQ(detail(std::string("P1 2")), "[0] -1000 nil");
    EXPECT_EQ(server.requestCount(), sent);
}

}  // namespace
}  // namespace vomo::test
