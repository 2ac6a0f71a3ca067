/*
 * Checks that when the database turns read-only the back end answers each write request as a
 * failure, leaves every watched table unchanged and keeps the session, and that a back end whose
 * database file or data folder cannot be written refuses to start. The fixture logs in a new
 * member, saves two addresses, puts two products in the cart and draws up an order from it. Each
 * case snapshots the tables, makes the database query-only, sends one request, makes it writable
 * again, and then compares replies, captured log lines and tables.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/LogCapture.h"
#include "tests/support/AsOrdinaryUser.h"
#include "tests/tools/backend/BackendTest.h"
#include "tools/backend/Database.h"

namespace vomo::test {
namespace {

/// A member with a cart, two addresses, a draft order and a coupon for it, whose back end then loses the
/// right to write (the database turns read-only under it).
class FailedWritesTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        login(kNewMember);
        for (const char* address : {"国贸 1号", "国贸 2号"}) {
            auto added = getJsonp(page("dezi/member/savememberaddress", {{"province", "P"},
                                                                         {"city", "C"},
                                                                         {"district", "D"},
                                                                         {"address", appEscape(address)},
                                                                         {"realName", "N"},
                                                                         {"cellphone", "13900139000"},
                                                                         {"lat", "20.03"},
                                                                         {"lng", "110.34"}}));
            ASSERT_EQ(added["code"], "0") << added;
            // Kept in save order: the delete case uses the first address number and the
            // default-address case uses the second.
            addresses_.push_back(added["obj"]["addressNo"].get<std::string>());
        }
        ASSERT_EQ(addToCart("P100101", "2")["code"], "0");
        ASSERT_EQ(addToCart("P100201", "1")["code"], "0");
        orderNo_ = getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}))["obj"]["orderNo"];
        ASSERT_FALSE(orderNo_.empty());
    }

    nlohmann::json addToCart(const std::string& product, const std::string& num) {
        return getJsonp(page("dezi/cart2/addprotocart",
                             {{"proNo", product}, {"picUrl", ""}, {"num", num}, {"sellType", "1"}}));
    }

    /// Everything the requests below may change.
    std::string state() {
        // One JSON dump per table, each on its own line, so two equal snapshots mean none of the
        // five tables changed.
        std::string all;
        for (const char* table : {"cart_items", "addresses", "sessions", "orders", "kefu_records"})
            all += server_->database().query(std::string("SELECT * FROM ") + table).dump() + "\n";
        return all;
    }

    void readOnly(bool on) { server_->database().setQueryOnly(on); }

    std::vector<std::string> addresses_;
    std::string orderNo_;
};

TEST_F(FailedWritesTest, AWriteThatFailsIsAnsweredAsAFailureAndChangesNothing) {
    struct Case {
        const char* what;
        std::string pathAndQuery;
    };
    const std::vector<Case> cases = {
        {"add to cart", page("dezi/cart2/addprotocart",
                             {{"proNo", "P100101"}, {"picUrl", ""}, {"num", "1"}, {"sellType", "1"}})},
        {"change a quantity",
         page("dezi/cart2/updatecartprodByNew",
              {{"checkprods", ""}, {"proNo", "P100101"}, {"num", "3"}, {"outlet", "1001"}})},
        {"delete an address", page("dezi/member/deletememberaddress", {{"addressNo", addresses_[0]}})},
        {"choose the default address",
         page("dezi/member/updatedefaultmemberaddress", {{"id", addresses_[1]}})},
        {"log out", "wap/sso-v1/exit.ihtml?callback=0"},
        {"choose pick-up",
         page("dezi/order/trade/setDeliveryType", {{"deliveryType", "1"}, {"orderNo", orderNo_}})},
        {"choose a coupon",
         page("dezi/order/trade/useECouponV3", {{"couponNo", "CP0001"}, {"couponName", "x"}})},
        {"record a chat", page("xn/record/addRecord", {{"shopId", "1001"}, {"xnSettingId", "kf_1001_1"}})},
    };
    for (const auto& c : cases) {
        const auto before = state();
        readOnly(true);
        // Made anew for each case, so the log checks see only this request's lines.
        platform::foundation::LogCapture log;
        const auto reply = getJsonp(c.pathAndQuery);
        // Writes are restored before any expectation, so a failing case does not leave the next
        // case or the later requests read-only.
        readOnly(false);
        EXPECT_NE(reply["code"], "0") << c.what << ": " << reply;
        EXPECT_EQ(reply["msg"], "操作失败，请稍后重试") << c.what;
        // Drops the query string, e.g. "wap/sso-v1/exit.ihtml?callback=0" becomes
        // "wap/sso-v1/exit.ihtml"; with no '?', find returns npos and the whole string is kept.
        const auto path = c.pathAndQuery.substr(0, c.pathAndQuery.find('?'));
        EXPECT_TRUE(log.contains("write failed in GET /" + path)) << c.what;
        EXPECT_TRUE(log.contains("readonly")) << c.what << ": the database's own error";
        EXPECT_EQ(state(), before) << c.what;
    }
    // The "log out" case also failed, so the member's session must still work.
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "0") << "the session is still valid";

    // The same requests go through once the database can be written again.
    EXPECT_EQ(getJsonp(cases[0].pathAndQuery)["code"], "0");
    // These two succeeding shows that the earlier failures came from the read-only database and
    // not from the requests themselves.
    EXPECT_EQ(getJsonp(cases[2].pathAndQuery)["code"], "0");
}

TEST_F(FailedWritesTest, ABackEndThatCannotWriteDoesNotStart) {
    // Stopped so that a second server can be started on the same folder with the same options.
    server_->stop();
    const std::string folder = home_->path() + "/backend";
    const auto startOn = options();
    tools::BackendServer again;
    std::optional<platform::foundation::Error> error;
    // Started where permission bits hold even for the superuser, who could otherwise write to both.
    std::filesystem::permissions(folder + "/" + tools::BackendServer::kDatabaseFileName,
                                 std::filesystem::perms::owner_read);
    asOrdinaryUser([&] { error = again.start(startOn); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("read-only"), std::string::npos) << error->description;

    // Read and execute only: entries in the folder stay reachable, but nothing new can be created
    // in it, and the error must name the data folder.
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Cleared so the next assertion tests the second start's result and not the one left from the
    // first.
    error.reset();
    asOrdinaryUser([&] { error = again.start(startOn); });
    // Write permission is restored before the assertions, so a failure does not leave the folder
    // unwritable for cleanup.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("the data folder"), std::string::npos) << error->description;
}

}  // namespace
}  // namespace vomo::test
