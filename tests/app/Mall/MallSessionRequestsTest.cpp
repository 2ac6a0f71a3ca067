/*
 * Tests how a mall RequestManager passes the saved login session on to the mall back end, and what
 * its session-related requests hand to their completions. The fixture runs a stub test server.
 * SetUp installs replies for the sign-on bridge path and the member-info path. Each test then
 * drives requests on the fixture's manager, waits for them with settleRequests, and inspects the
 * server's last request, the captured log lines and any recorded alerts. A saved login is read
 * from UserDefaults under the key UserSessionCookies, so a test must save its cookies before it
 * runs the bridge.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/MallSessionCookie.h"
#include "app/Mall/QKB2CRemoteServerSettingModel.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"
#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertView.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;
using platform::net::Cookie;
using platform::ui::AlertView;

// Builds a cookie with only its name, value and domain set; every other field keeps its default
// value.
Cookie cookie(const std::string& name, const std::string& value, const std::string& domain) {
    Cookie c;
    c.name = name;
    c.value = value;
    c.domain = domain;
    return c;
}

// Stores the cookies as the archived login the bridge reads, under the same key the bridge looks
// up.
void saveLogin(const std::vector<Cookie>& cookies) {
    platform::foundation::UserDefaults::standard().setData(platform::net::CookieArchive::archive(cookies),
                                                           "UserSessionCookies");
}

// The bridge's request path; replies are installed on it and request targets are compared against
// it.
const std::string kBridgePath = "/mobi/sso-v1/success.do";

class MallSessionRequestsTest : public MallFixture {
  protected:
    // The base SetUp runs first so the server exists before replies are installed. The member-info
    // reply has result false, so a login check always gets an answer to settle.
    void SetUp() override {
        MallFixture::SetUp();
        server.reply(kBridgePath, mall(R"({"result":true})"));
        server.reply("/mall/member/mobileLoginMemberInfo.ihtml",
                     mall(R"({"result":false,"message":"未登录"})"));
    }

    /// Runs the bridge on `on` and gives the reply it passed on.
    json bridge(RequestManager& on) {
        // Starts as the string "none" so a completion that never runs shows up as a mismatch
        // rather than as a null reply.
        json got = "none";
        on.requestO2OWebLoginToB2cCompletion([&](const json& reply, const MallError&) { got = reply; });
        // EXPECT rather than ASSERT, so the helper still returns whatever was received.
        EXPECT_TRUE(settleRequests());
        return got;
    }
    // Used only for the Cookie header the request carries; its reply is discarded.
    void loginCheck(RequestManager& on) {
        on.requestQKB2CCheckUserLoginCompletion([](const json&, const MallError&) {});
        EXPECT_TRUE(settleRequests());
    }
};

TEST_F(MallSessionRequestsTest, TheBridgeTakesTheSessionCookiesOfTheParentDomainInTheirOrder) {
    saveLogin({cookie("JSESSIONID", "A1", ".vomo.example"), cookie("JSESSIONID", "B2", "www.vomo.example"),
               cookie("ppdig", "D", "sso.vomo.example"), cookie("other", "O", ".vomo.example"),
               cookie("ppinf", "I", ".vomo.example"), cookie("ppdig", "X", "vomo.example"),
               cookie("ppinf", "Y", "vomo.example.org.test")});
    // Captures log lines from here on, so the bridge's getCookie and cookiestr lines can be
    // counted.
    platform::foundation::LogCapture log;
    EXPECT_EQ(bridge(*manager), json({{"result", true}}));

    const auto seen = server.lastRequest();
    // The bridge adds the configured SSO app id as its only query parameter.
    EXPECT_EQ(seen.target, kBridgePath + "?appId=" + std::string(AppConfig::kSsoAppId));
    EXPECT_EQ(seen.header("Cookie"), ";JSESSIONID=A1;;ppdig=D;;ppinf=I;");
    // The cookie B2, which is left out of the header, is still logged as it is read.
    EXPECT_TRUE(
        log.contains("RequestManager->getCookie->Cookiename=JSESSIONID,Cookievalue=B2,"
                     "domain=www.vomo.example,path=/"));
    // The header string and the bridge's reply are each logged exactly once per bridge call.
    EXPECT_EQ(log.count("RequestManager->cookiestr: ;JSESSIONID=A1;;ppdig=D;;ppinf=I;"), 1);
    EXPECT_EQ(log.count(R"(requestO2OWebLoginToB2cCompletion->resultDic :{"result":true})"), 1);

    // Every later request of the same manager carries the header; another manager's do not.
    loginCheck(*manager);
    // The member check sends jsonpCallback=0 and carries the header the bridge put on this
    // manager's client.
    EXPECT_EQ(server.lastRequest().target, "/mall/member/mobileLoginMemberInfo.ihtml?jsonpCallback=0");
    EXPECT_EQ(server.lastRequest().header("Cookie"), ";JSESSIONID=A1;;ppdig=D;;ppinf=I;");
    // A fresh manager has never run the bridge, so its requests carry no Cookie header at all.
    auto other = RequestManager::manager();
    loginCheck(*other);
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
}

TEST_F(MallSessionRequestsTest, WithoutASavedLoginTheBridgeStillVisitsWithAnEmptyHeader) {
    platform::foundation::LogCapture log;
    // With nothing saved, the bridge still makes exactly one request and passes on its reply. No
    // Cookie header is sent, the client's header holds the empty string, and the empty cookie
    // string is still logged once.
    EXPECT_EQ(bridge(*manager), json({{"result", true}}));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));
    EXPECT_EQ(manager->httpClient().header("Cookie"), "");
    EXPECT_EQ(log.count("RequestManager->cookiestr: "), 1);

    // An archive that cannot be read counts as no login.
    platform::foundation::UserDefaults::standard().setData("not an archive", "UserSessionCookies");
    // Data under the key that cannot be unarchived yields an empty cookie list rather than an
    // error.
    EXPECT_TRUE(MallSessionCookie::savedCookies().empty());
}

TEST_F(MallSessionRequestsTest, TheStoresSessionCookieStillReachesTheBackEndAfterTheBridge) {
    // The sample back end's session is a cookie of its own host; the bridge's header goes first and the
    // store's cookies follow it.
    Cookie session = cookie("VOMOSESSION", "t0k", "127.0.0.1");
    // The shared store's copy is what reaches the server. The saved copy of VOMOSESSION does not
    // appear in the bridge's part of the header, so the session value is sent once, after the
    // bridge's string.
    platform::net::CookieStore::shared().setCookie(session);
    saveLogin({cookie("JSESSIONID", "A1", ".vomo.example"), session});
    bridge(*manager);
    loginCheck(*manager);
    EXPECT_EQ(server.lastRequest().header("Cookie"), ";JSESSIONID=A1; VOMOSESSION=t0k");
}

// An HTML reply cannot be parsed as JSON, so the completion gets a null reply and an error whose
// code is 3840.
TEST_F(MallSessionRequestsTest, ABridgeReplyThatIsNotJsonIsAParseFailure) {
    server.reply(kBridgePath, TestServer::Reply::html("<html><body>ok</body></html>"));
    MallError error;
    // Seeded with "none" so a null value proves the completion ran and cleared it.
    json reply = "none";
    manager->requestO2OWebLoginToB2cCompletion([&](const json& r, const MallError& e) {
        reply = r;
        error = e;
    });
    ASSERT_TRUE(settleRequests());
    EXPECT_TRUE(reply.is_null());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, 3840);
}

// Both checks hand over the parsed reply even when result is false, report no error and raise no
// alert.
TEST_F(MallSessionRequestsTest, VersionAndLoginChecksPassTheReplyWhateverItSays) {
    server.reply("/mall/main/mobileGetVersionInfo.ihtml", mall(R"({"result":false,"version":"3.2.0"})"));
    platform::foundation::LogCapture log;
    json version;
    manager->requestCheckVersionCompletion([&](const json& r, const MallError& e) {
        version = r;
        EXPECT_FALSE(e.has_value());
    });
    json member;
    manager->requestQKB2CCheckUserLoginCompletion([&](const json& r, const MallError&) { member = r; });
    ASSERT_TRUE(settleRequests());
    EXPECT_EQ(version, json({{"result", false}, {"version", "3.2.0"}}));
    EXPECT_EQ(member, json({{"result", false}, {"message", "未登录"}}));
    EXPECT_TRUE(AlertView::shownAlerts().empty());

    // Only the version check logs its full URL, with jsonpCallback=0 and systemType=1. The login
    // check logs its reply under requestCheckUserLoginCompletion, which is not its method's name.
    const std::string versionUrl =
        server.baseUrl() + "/mall/main/mobileGetVersionInfo.ihtml?jsonpCallback=0&systemType=1";
    std::vector<std::string> lines;
    // Keeps only the lines that start with "request", dropping other log output.
    for (const auto& line : log.lines())
        if (line.rfind("request", 0) == 0)
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());  // the two replies may come in either order
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(requestCheckUserLoginCompletion->resultDic :{"message":"未登录","result":false})",
                         R"(requestCheckVersionCompletion->resultDic :{"result":false,"version":"3.2.0"})",
                         "requestCheckVersionCompletion->urlStr :" + versionUrl}));
}

// Every settings reply gives a list and no error. Result true gives one record, even without
// propertiesConstant. Result false gives an empty list plus one alert carrying the server's
// message.
TEST_F(MallSessionRequestsTest, SettingsGiveOneRecordOrAnAlertAndAnEmptyList) {
    const std::string path = "/mall/main/mobileGetProperty.ihtml";
    // records is the expected list size; imgPath and appVersion are the expected values of the
    // first record; alert says whether one alert is expected.
    struct Case {
        const char* reply;
        std::optional<std::size_t> records;
        std::optional<std::string> imgPath;
        json appVersion;
        bool alert;
    };
    const std::vector<Case> cases = {
        {R"({"result":true,"propertiesConstant":{"CommodityImgPath":"http://i.test/ecos_img/","Appversion":2.3}})",
         1, "http://i.test/ecos_img/", 2.3, false},
        {R"({"result":true})", 1, std::nullopt, nullptr, false},
        {R"({"result":false,"message":"系统维护中"})", 0, std::nullopt, nullptr, true},
    };
    for (const Case& c : cases) {
        // Clears the recorded alerts so each case counts only its own.
        AlertView::resetRecord();
        server.replyOnce(path, mall(c.reply));
        MallRecords<QKB2CRemoteServerSettingModel> got;
        // The error starts set, so the check below proves the completion cleared it.
        MallError error = platform::foundation::Error{"x", 1, "unset"};
        manager->requestImagePathCompletion(
            [&](const MallRecords<QKB2CRemoteServerSettingModel>& records, const MallError& e) {
                got = records;
                error = e;
            });
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(server.lastRequest().target, path + "?jsonpCallback=0");
        EXPECT_FALSE(error.has_value()) << c.reply;
        ASSERT_TRUE(got.has_value()) << c.reply;
        ASSERT_EQ(got->size(), c.records) << c.reply;
        if (!got->empty()) {
            EXPECT_EQ(got->front().imgPath, c.imgPath);
            // Appversion keeps the JSON value given, here the number 2.3; a missing one is null.
            EXPECT_EQ(got->front().appVersion, c.appVersion);
        }
        ASSERT_EQ(AlertView::shownAlerts().size(), c.alert ? 1u : 0u) << c.reply;
        if (c.alert) {
            EXPECT_EQ(AlertView::shownAlerts()[0]->message(), "系统维护中");
        }
    }
}

// A passing settings reply is logged twice under resultDic and its record list once, and a null
// completion is accepted. The string "2.3" shows as appVersion=2.3.
TEST_F(MallSessionRequestsTest, SettingsLogTheReplyTwiceWhenItPasses) {
    server.reply(
        "/mall/main/mobileGetProperty.ihtml",
        mall(R"({"result":true,"propertiesConstant":{"CommodityImgPath":"p/","Appversion":"2.3"}})"));
    platform::foundation::LogCapture log;
    manager->requestImagePathCompletion(nullptr);
    ASSERT_TRUE(settleRequests());
    // The logged JSON lists keys in sorted order, as nlohmann::json stores objects, so Appversion
    // comes before CommodityImgPath.
    const std::string dic =
        R"(requestImagePathCompletion->resultDic :{"propertiesConstant":{"Appversion":"2.3","CommodityImgPath":"p/"},"result":true})";
    EXPECT_EQ(log.count(dic), 2);
    EXPECT_EQ(
        log.count("requestImagePathCompletion->remoteServerSettingArray :(<QKB2CRemoteServerSettingModel "
                  "imgPath=p/ appVersion=2.3>)"),
        1);
}

}  // namespace
}  // namespace vomo::test
