/*
 * Checks against a running back end that the "my" centre's web pages load, and that the member
 * details request follows login and logout. Both tests use the BackendTest helpers login, get and
 * getJsonp.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class MyCentrePagesTest : public BackendTest {};

// The "my" centre appends "/wap/..." to a base address that already ends in "/".
TEST_F(MyCentrePagesTest, TheCentresWebPagesOpenAtItsAddresses) {
    login();
    // Three paths keep a doubled slash and the download page has a single one, so the back end
    // must serve both forms.
    for (const char* path : {"//wap/helpcenter.html", "//wap/aboutus.html", "//wap/sso-v1/getModifyPwd.do",
                             "/wap/daro_app_download.html"}) {
        auto result = get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_NE(result->body.find("<title>"), std::string::npos) << path;
    }
}

TEST_F(MyCentrePagesTest, MemberDetailsThenLogoutThenNoMember) {
    // Before login, the details request answers with code "onlogin" instead of a member. After the
    // exit request the same answer must come back, which shows the exit really ended the session.
    EXPECT_EQ(getJsonp("dezi/member/getmemberdetailinfo.ihtml?callback=0")["code"], "onlogin");
    login();
    auto member = getJsonp("dezi/member/getmemberdetailinfo.ihtml?callback=0");
    EXPECT_EQ(member["code"], "0");
    EXPECT_EQ(member["obj"]["mobile"], "13800138000");
    EXPECT_TRUE(member["obj"]["id"].is_string());
    EXPECT_EQ(getJsonp("wap/sso-v1/exit.ihtml?data=&callback=0")["code"], "0");
    EXPECT_EQ(getJsonp("dezi/member/getmemberdetailinfo.ihtml?callback=0")["code"], "onlogin");
}

}  // namespace
}  // namespace vomo::test
