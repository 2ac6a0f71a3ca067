/*
 * Tests the member address requests of the back end: listing, adding, editing, setting the
 * default, deleting, refusing bad data, keeping one member's addresses from another, and saying
 * which addresses a shop delivers to. Each case starts logged in as kNewMember. The add and list
 * helpers wrap the save and list pages and read each reply through getJsonp, so the tests compare
 * parsed JSON fields.
 */
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class AddressRequestsTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Logs in after the base setup, so every case begins with a member's session.
        login(kNewMember);
    }

    /// The data of an add, with the free texts escaped once before the JSON is formed, as the app does.
    static nlohmann::json addressData(const std::string& realName, const std::string& address,
                                      const std::string& lat, const std::string& lng) {
        // Only the free texts are escaped; cellphone, lat and lng are sent as they stand.
        return {{"province", appEscape("海南省")},
                {"city", appEscape("海口市")},
                {"district", appEscape("龙华区")},
                {"address", appEscape(address)},
                {"realName", appEscape(realName)},
                {"cellphone", "13800138000"},
                {"lat", lat},
                {"lng", lng}};
    }

    // The default coordinates serve cases where position does not matter.
    nlohmann::json add(const std::string& realName, const std::string& address,
                       const std::string& lat = "20.030000", const std::string& lng = "110.340000") {
        return getJsonp(page("dezi/member/savememberaddress", addressData(realName, address, lat, lng)));
    }

    nlohmann::json list() { return getJsonp(page("dezi/member/getmemberaddress")); }
};

TEST_F(AddressRequestsTest, EveryAddressRequestNeedsTheSession) {
    // Clearing cookie_ after SetUp's login sends each request below without that session.
    cookie_.clear();
    const std::vector<std::string> addresses = {
        page("dezi/member/getmemberaddress"),
        page("dezi/member/getmemberaddress") + "&shopId=1001",
        page("dezi/member/savememberaddress", addressData("张三", "国贸 1号", "20.0", "110.3")),
        page("dezi/member/updatememberaddress", {{"addressNo", "1"}}),
        page("dezi/member/deletememberaddress", {{"addressNo", "1"}}),
        page("dezi/member/updatedefaultmemberaddress", {{"id", "1"}}),
    };
    // Each request is streamed on failure, so the message names the page that did not ask for a
    // login.
    for (const auto& address : addresses)
        EXPECT_EQ(getJsonp(address)["code"], "onlogin") << address;
}

TEST_F(AddressRequestsTest, AddedAddressesAreListedWithTheirTextsDecoded) {
    const auto empty = list();
    EXPECT_EQ(empty["obj"], nlohmann::json::array());
    EXPECT_EQ(empty["msg"], "您还没有收货地址") << "the address list shows it on its empty view";

    // A quote, an ampersand and spaces in the address check that the listing gives back exactly
    // the text that was escaped.
    auto added = add("张三", "国贸大厦 18楼 \"A\"&B", "20.030119", "110.341239");
    EXPECT_EQ(added["code"], "0") << added;
    add("李四", "金贸中路 8号");

    auto reply = list();
    ASSERT_EQ(reply["code"], "0");
    ASSERT_EQ(reply["obj"].size(), 2u);
    const auto& first = reply["obj"][0];
    // The first listed row is the first one added, matched by the number its add returned.
    EXPECT_EQ(first["addressNo"], added["obj"]["addressNo"]);
    EXPECT_EQ(first["realName"], "张三");
    EXPECT_EQ(first["address"], "国贸大厦 18楼 \"A\"&B");
    EXPECT_EQ(first["province"], "海南省");
    EXPECT_EQ(first["cityName"], "海口市");
    EXPECT_EQ(first["districtName"], "龙华区");
    EXPECT_EQ(first["cellphone"], "13800138000");
    // The coordinates went out as strings but are read back as JSON numbers, within 1e-9.
    EXPECT_NEAR(first["lat"].get<double>(), 20.030119, 1e-9);
    EXPECT_NEAR(first["lng"].get<double>(), 110.341239, 1e-9);
    EXPECT_EQ(first["isdefault"], "1") << "the first address is the default";
    EXPECT_EQ(reply["obj"][1]["isdefault"], "0");
}

TEST_F(AddressRequestsTest, EditChangesTheAddressAndKeepsItsNumber) {
    const auto no = add("张三", "国贸 1号")["obj"]["addressNo"].get<std::string>();
    auto data = addressData("王五", "海府路 20号", "20.040500", "110.350800");
    // An edit sends the whole address again, together with the number of the address to change.
    data["addressNo"] = no;
    EXPECT_EQ(getJsonp(page("dezi/member/updatememberaddress", data))["code"], "0");

    auto reply = list();
    ASSERT_EQ(reply["obj"].size(), 1u);
    EXPECT_EQ(reply["obj"][0]["addressNo"], no);
    EXPECT_EQ(reply["obj"][0]["realName"], "王五");
    EXPECT_EQ(reply["obj"][0]["address"], "海府路 20号");
    // It stays the default because it is the only address.
    EXPECT_EQ(reply["obj"][0]["isdefault"], "1");
}

TEST_F(AddressRequestsTest, SetDefaultMovesTheMarkAndAnswersInsideObj) {
    add("张三", "国贸 1号");
    const auto second = add("李四", "金贸 8号")["obj"]["addressNo"].get<std::string>();
    // Setting the default takes the key "id", not "addressNo", and its reply carries a second code
    // inside obj.
    auto reply = getJsonp(page("dezi/member/updatedefaultmemberaddress", {{"id", second}}));
    EXPECT_EQ(reply["code"], "0");
    EXPECT_EQ(reply["obj"]["code"], "0");
    auto rows = list()["obj"];
    // Rows come in the order they were added, so the mark has moved from the first row to the
    // second.
    EXPECT_EQ(rows[0]["isdefault"], "0");
    EXPECT_EQ(rows[1]["isdefault"], "1");
}

TEST_F(AddressRequestsTest, DeletingTheDefaultMakesAnotherTheDefault) {
    const auto first = add("张三", "国贸 1号")["obj"]["addressNo"].get<std::string>();
    add("李四", "金贸 8号");
    EXPECT_EQ(getJsonp(page("dezi/member/deletememberaddress", {{"addressNo", first}}))["code"], "0");
    auto rows = list()["obj"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["realName"], "李四");
    EXPECT_EQ(rows[0]["isdefault"], "1");

    // Deleting the same number again is an error with a message, not a silent success.
    auto again = getJsonp(page("dezi/member/deletememberaddress", {{"addressNo", first}}));
    EXPECT_EQ(again["code"], "-1");
    EXPECT_EQ(again["msg"], "地址不存在");
}

TEST_F(AddressRequestsTest, AnotherMembersAddressCannotBeTouched) {
    const auto mine = add("张三", "国贸 1号")["obj"]["addressNo"].get<std::string>();
    // The second member registers through client_, and the ASSERT stops the case if no reply came.
    auto reg =
        client_->Post("/mobi/ssoReg.do", httplib::Params{{"mobile", "13911112222"}, {"password", "secret1"}});
    ASSERT_TRUE(reg);
    login("13911112222", "secret1");

    EXPECT_EQ(list()["obj"], nlohmann::json::array());
    auto edit = addressData("坏人", "别处", "20.0", "110.3");
    edit["addressNo"] = mine;
    // Edit, delete and set-default are all refused for an address that belongs to another member.
    EXPECT_EQ(getJsonp(page("dezi/member/updatememberaddress", edit))["code"], "-1");
    EXPECT_EQ(getJsonp(page("dezi/member/deletememberaddress", {{"addressNo", mine}}))["code"], "-1");
    EXPECT_EQ(getJsonp(page("dezi/member/updatedefaultmemberaddress", {{"id", mine}}))["code"], "-1");

    // Logs back in as the first member to check that the address is unchanged.
    login(kNewMember);
    auto rows = list()["obj"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["realName"], "张三");
}

TEST_F(AddressRequestsTest, IncompleteAddressesAreRefusedAndNothingIsStored) {
    struct Case {
        const char* what;
        nlohmann::json data;
    };
    // Builds valid data with one key removed, so each of these cases fails for a single reason.
    auto without = [](const char* key) {
        auto d = addressData("张三", "国贸 1号", "20.0", "110.3");
        d.erase(key);
        return d;
    };
    const std::vector<Case> cases = {
        {"no name", without("realName")},
        {"no phone", without("cellphone")},
        {"no latitude", without("lat")},
        {"blank name", addressData("   ", "国贸 1号", "20.0", "110.3")},
        {"blank address", addressData("张三", " ", "20.0", "110.3")},
        {"latitude not a number", addressData("张三", "国贸 1号", "north", "110.3")},
        {"latitude out of range", addressData("张三", "国贸 1号", "95.0", "110.3")},
    };
    for (const auto& c : cases) {
        auto reply = getJsonp(page("dezi/member/savememberaddress", c.data));
        EXPECT_EQ(reply["code"], "-1") << c.what;
        EXPECT_FALSE(reply["msg"].get<std::string>().empty()) << c.what;
    }
    // The list is still empty, so none of the refused adds stored anything.
    EXPECT_EQ(list()["obj"], nlohmann::json::array());
}

TEST_F(AddressRequestsTest, ListForAShopSaysWhichAddressesItDeliversTo) {
    // The near address is about 0.001 degrees from the default spot; the far one is about 1.8
    // degrees south of it.
    add("近处", "国贸 1号", "20.031000", "110.342000");
    add("远处", "三亚 湾", "18.250000", "109.500000");
    auto reply = getJsonp(page("dezi/member/getmemberaddress") + "&shopId=1001");
    ASSERT_EQ(reply["code"], "0");
    ASSERT_EQ(reply["obj"].size(), 2u);
    EXPECT_EQ(reply["obj"][0]["status"], "1");
    EXPECT_EQ(reply["obj"][1]["status"], "0");

    // An unknown shop number is refused outright instead of giving a list with every status at 0.
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberaddress") + "&shopId=9999")["code"], "-1");
    // Without a shopId the rows carry no status field.
    EXPECT_FALSE(list()["obj"][0].contains("status"));
}

}  // namespace
}  // namespace vomo::test
