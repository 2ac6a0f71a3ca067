/*
 * Checks the session-level mall requests: version info, the login state shared by the member page
 * and the single-sign-on page, the settings' picture folder and the pictures it serves, and the
 * answer to unknown paths. Before a test sees any reply, the fixture's mall helper checks its
 * JSONP wrapping and content type. Each test then only states the fields it expects.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallSessionRequestsTest : public BackendTest {
  protected:
    /// A mall GET: the reply must be "0(" + JSON + ");" in the JavaScript content type.
    json mall(const std::string& pathAndQuery) {
        // Paths here are absolute, and some deliberately begin with two slashes.
        auto result = get(pathAndQuery);
        EXPECT_TRUE(result);
        if (!result)
            return nullptr;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/javascript; charset=UTF-8");
        const std::string& body = result->body;
        // A wrong wrapping is reported, but any body of at least 4 bytes is still parsed.
        EXPECT_TRUE(body.size() >= 4 && body.rfind("0(", 0) == 0 && body.ends_with(");")) << body;
        if (body.size() < 4)
            return nullptr;
        return json::parse(body.substr(2, body.size() - 4), nullptr, false);
    }
};

TEST_F(MallSessionRequestsTest, VersionInformationIsForSystemTypeOne) {
    auto reply = mall("/mall/main/mobileGetVersionInfo.ihtml?jsonpCallback=0&systemType=1");
    EXPECT_EQ(reply["result"], true);
    EXPECT_EQ(reply["code"], "200");
    EXPECT_EQ(reply["version"]["versionNo"], "3.2.0");
    EXPECT_EQ(reply["version"]["systemType"], "1");

    // The capture is created after the accepted request, so the log check concerns the refused
    // requests that follow.
    platform::foundation::LogCapture log;
    reply = mall("/mall/main/mobileGetVersionInfo.ihtml?jsonpCallback=0&systemType=2");
    // Compared as a whole object, so a refusal must hold result and message and nothing else.
    EXPECT_EQ(reply, json({{"result", false}, {"message", "不支持的系统类型: 2"}}));
    reply = mall("/mall/main/mobileGetVersionInfo.ihtml?jsonpCallback=0");
    EXPECT_EQ(reply["result"], false);
    EXPECT_NE(reply["message"].get<std::string>().find("systemType"), std::string::npos) << reply;
    EXPECT_TRUE(log.contains("vomo-backend: bad request GET /mall/main/mobileGetVersionInfo.ihtml"));
}

TEST_F(MallSessionRequestsTest, MemberRequestsReadTheSameSessionCookie) {
    const json noSession = {{"result", false}, {"message", "未登录，请先登录"}};
    EXPECT_EQ(mall("/mall/member/mobileLoginMemberInfo.ihtml?jsonpCallback=0"), noSession);
    // Both pages give the same not-logged-in answer before login, and both succeed after it,
    // because they read one session cookie.
    EXPECT_EQ(mall("/mobi/sso-v1/success.do?appId=9A3F6C1E7B2D48E05C9B1A7F3E6D2C84"), noSession);

    login();
    auto member = mall("/mall/member/mobileLoginMemberInfo.ihtml?jsonpCallback=0");
    EXPECT_EQ(member["result"], true);
    EXPECT_EQ(member["member"]["mobile"], kSampleMember);
    EXPECT_EQ(member["member"]["memberNo"], "M00000001");

    auto bridged = mall("/mobi/sso-v1/success.do?appId=9A3F6C1E7B2D48E05C9B1A7F3E6D2C84");
    EXPECT_EQ(bridged["result"], true);
    EXPECT_EQ(bridged["appId"], "9A3F6C1E7B2D48E05C9B1A7F3E6D2C84");
    // Two slashes after the host, as the bridge sends, reach the same page.
    EXPECT_EQ(mall("//mobi/sso-v1/success.do?appId=A")["result"], true);
    // An empty appId is refused, and the message names the field.
    auto noApp = mall("/mobi/sso-v1/success.do?appId=");
    EXPECT_EQ(noApp["result"], false);
    EXPECT_NE(noApp["message"].get<std::string>().find("appId"), std::string::npos) << noApp;
}

TEST_F(MallSessionRequestsTest, SettingsNameTheMallPictureFolderOfThisServer) {
    auto reply = mall("//mall/main/mobileGetProperty.ihtml?jsonpCallback=0");
    EXPECT_EQ(reply["result"], true);
    const std::string base = "http://127.0.0.1:" + std::to_string(server_->port()) + "/ecos_img/";
    EXPECT_EQ(reply["propertiesConstant"]["CommodityImgPath"], base);
    // Appversion is a JSON number, unlike versionNo, which is a string.
    EXPECT_EQ(reply["propertiesConstant"]["Appversion"], 3.2);

    auto picture = get("/ecos_img/goods/900001.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // Bytes 1 to 3 of a PNG file spell "PNG", after the signature's first byte.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
}

TEST_F(MallSessionRequestsTest, UnknownMallPathsAnswerInTheMallsForm) {
    platform::foundation::LogCapture log;
    auto reply = mall("/mall/nothing/here.ihtml?jsonpCallback=0&x=1");
    // The message names the path without its query string.
    EXPECT_EQ(reply, json({{"result", false}, {"message", "unknown request: /mall/nothing/here.ihtml"}}));
    EXPECT_TRUE(log.contains("vomo-backend: unknown request: /mall/nothing/here.ihtml"));
    // A local-delivery path keeps its own form.
    auto local = get("/dezi/nothing.ihtml?callback=0");
    ASSERT_TRUE(local);
    // Local-delivery replies start with a code field of "-1" instead of result, wrapped by the
    // callback parameter.
    EXPECT_EQ(local->body.rfind("0({\"code\":\"-1\"", 0), 0u) << local->body;
}

}  // namespace
}  // namespace vomo::test
