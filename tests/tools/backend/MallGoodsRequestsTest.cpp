/*
 * Checks the mall's goods detail request: what a known product's reply holds, and how an unknown
 * or missing product number is refused. detail() sends the request and unwraps the "0(" … ");"
 * JSON, which each test then compares key by key.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallGoodsRequestsTest : public BackendTest {
  protected:
    /// The goods detail of `prodNo`, unwrapped from its "0(...);".
    json detail(const std::string& prodNo) {
        auto result = get("//mall/commodity/mobileGetCommodityDetail.ihtml?jsonpCallback=0&prodNo=" + prodNo);
        EXPECT_TRUE(result);
        // Too short for the wrapper, the reply becomes null; text that is not JSON comes back
        // discarded, not thrown.
        if (!result || result->body.size() < 4)
            return nullptr;
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
};

TEST_F(MallGoodsRequestsTest, ADetailHoldsTheCommodityItsProductAndEveryProductsOptions) {
    const json reply = detail("P100102");
    ASSERT_EQ(reply["result"], true) << reply;
    EXPECT_EQ(reply["salesVolume"], 326);
    // The shop block is compared whole, every key and value.
    EXPECT_EQ(reply["shopInfo"], json({{"shopId", "MS01"},
                                       {"shopName", "椰风海韵旗舰店"},
                                       {"shopWebUrl", "http://mall.vomo.example/shop/MS01.html"},
                                       {"xnSettingId", "vm_2001_1"}}));
    EXPECT_EQ(reply["isFavorite"], false);
    EXPECT_EQ(reply["commodityStateData"], "1");
    EXPECT_EQ(reply["isFresh"], "0");
    EXPECT_EQ(reply["prodPriceData"]["sellPrice"], 59);
    const json& commodity = reply["commodityData"];
    EXPECT_EQ(commodity["commoNo"], "C1001");
    EXPECT_EQ(commodity["commoName"], "椰子印花文化衫");
    EXPECT_EQ(commodity["marketPrice"], 89);
    // A relative picture path stays relative; a whole address names this server.
    const std::string host = "127.0.0.1:" + std::to_string(server_->port());
    // The picture list keeps the stored relative path as it is and answers the other as a whole
    // address on this server's host and port.
    EXPECT_EQ(commodity["commoPics"],
              json({"goods/C1001-1.png", "http://" + host + "/ecos_img/goods/C1001-2.png"}));
    EXPECT_EQ(reply["productData"]["prodNo"], "P100102");
    EXPECT_EQ(reply["productData"]["prodName"], "椰子印花文化衫 白色 L");
    // Quantities cover only the product asked for, while the spec list covers all three products
    // of C1001.
    EXPECT_EQ(reply["prodQuantities"], json::parse(R"([{"prodNo":"P100102","quantity":12}])"));
    EXPECT_EQ(reply["prodSpecInfo"], json::parse(R"([
        {"prodNo":"P100101","spec":[{"specName":"颜色","specValue":"白色"},{"specName":"尺码","specValue":"M"}]},
        {"prodNo":"P100102","spec":[{"specName":"颜色","specValue":"白色"},{"specName":"尺码","specValue":"L"}]},
        {"prodNo":"P100103","spec":[{"specName":"颜色","specValue":"蓝色"},{"specName":"尺码","specValue":"L"}]}])"));
}

TEST_F(MallGoodsRequestsTest, AnUnknownOrMissingProductFailsWithAMessage) {
    // An unknown number answers exactly these two keys.
    EXPECT_EQ(detail("P999999"), json({{"result", false}, {"message", "商品不存在或已下架"}}));
    // The capture lasts from here to the test's end, so it spans only the request with an empty
    // number.
    platform::foundation::LogCapture log;
    const json missing = detail("");
    EXPECT_EQ(missing["result"], false);
    // The message names the missing parameter.
    EXPECT_NE(missing["message"].get<std::string>().find("prodNo"), std::string::npos) << missing;
}

}  // namespace
}  // namespace vomo::test
