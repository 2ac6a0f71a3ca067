/*
 * End-to-end tests of the sign-on pages: the login form, refused and accepted logins, the session
 * cookie, logout, registration, password change, and the reset by texted code. The reset tests
 * also cover its limits on tries, expiry, and texts per phone and per client address. The tests
 * drive the server over HTTP through the SignOnTest fixture, read sent texts and counts from the
 * server's database, and use pass() to test time windows to the second. Several tests check a
 * sequence in which each step depends on the counters left by the steps before it.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/backend/SignOnTest.h"
#include "tools/backend/Database.h"

namespace vomo::test {
namespace {

// The fixture adds only a splitter for redirect addresses to SignOnTest.
class SignOnPagesTest : public SignOnTest {
  protected:
    /// The pieces of an address split at "&", as the app's login page reads them.
    static std::vector<std::string> pieces(const std::string& address) {
        // Each piece is the text between ampersands. Giving substr npos - start as the length
        // takes the rest of the string, so the last piece ends the loop. For example, "a&b&" gives
        // "a", "b" and an empty piece, and "" gives one empty piece.
        std::vector<std::string> out;
        std::size_t start = 0;
        while (true) {
            const auto amp = address.find('&', start);
            out.push_back(address.substr(start, amp - start));
            if (amp == std::string::npos)
                return out;
            start = amp + 1;
        }
    }
};

TEST_F(SignOnPagesTest, LoginPageIsAFormTitledLogin) {
    // The query carries both appId and v, but the form's action below keeps only appId.
    auto result = client_->Get("/mobi/sso-login.do?appId=9A3F&v=42");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find("<title>登录</title>"), std::string::npos);
    EXPECT_NE(result->body.find("<form method=\"post\" action=\"/mobi/sso-login.do?appId=9A3F\">"),
              std::string::npos);
    EXPECT_NE(result->body.find("name=\"mobile\""), std::string::npos);
    EXPECT_NE(result->body.find("name=\"password\""), std::string::npos);
    // An empty field shows what goes in it.
    EXPECT_NE(result->body.find("name=\"mobile\" value=\"\" placeholder=\"手机号\""), std::string::npos);
    EXPECT_NE(result->body.find("name=\"password\" value=\"\" placeholder=\"密码\""), std::string::npos);
}

TEST_F(SignOnPagesTest, RefusedLoginsStayOnTheFormWithoutSession) {
    struct Case {
        std::string mobile, password, message;
    };
    // A wrong password, an unknown mobile and an empty password all get the same reply. An empty
    // mobile, ten or twelve digits, or a leading space get the eleven-digit reply.
    const std::vector<Case> cases = {{"13800138000", "wrong-password", "手机号或密码错误"},
                                     {"13900000000", "123456", "手机号或密码错误"},
                                     {"13800138000", "", "手机号或密码错误"},
                                     {"", "", "请输入11位手机号"},
                                     {"1380013800", "123456", "请输入11位手机号"},
                                     {"138001380000", "123456", "请输入11位手机号"},
                                     {" 13800138000", "123456", "请输入11位手机号"}};
    for (const auto& c : cases) {
        auto result = client_->Post("/mobi/sso-login.do?appId=A",
                                    httplib::Params{{"mobile", c.mobile}, {"password", c.password}});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << c.mobile;
        EXPECT_NE(result->body.find(c.message), std::string::npos) << c.mobile;
        // No refusal sets a cookie, so none of them starts a session.
        EXPECT_FALSE(result->has_header("Set-Cookie")) << c.mobile;
    }
}

TEST_F(SignOnPagesTest, LoginRedirectsToAppSuccessWithTheMobileAfterTheFirstPiece) {
    auto result = client_->Post("/mobi/sso-login.do?appId=A",
                                httplib::Params{{"mobile", "13800138000"}, {"password", "123456"}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 302);
    const auto location = result->get_header_value("Location");
    // rfind at position 0 checks that Location starts with the server's own appSuccess address.
    EXPECT_EQ(location.rfind("http://127.0.0.1:" + std::to_string(server_->port()) + "/appSuccess?", 0), 0u)
        << location;
    // The first piece holds the path and whatever precedes mobile. The test requires mobile to be
    // second and firstLogin third.
    const auto parts = pieces(location);
    ASSERT_GE(parts.size(), 3u);
    EXPECT_EQ(parts[0].find("mobile="), std::string::npos);
    EXPECT_EQ(parts[1], "mobile=13800138000");
    EXPECT_EQ(parts[2], "firstLogin=1");
    // The body repeats the address with & written as &amp;, and its first parameter is from=sso.
    EXPECT_NE(result->body.find("/appSuccess?from=sso&amp;mobile=13800138000&amp;firstLogin=1&amp;"),
              std::string::npos)
        << "the page links to the same address: " << result->body;

    // Only the very first login counts as first.
    auto again = client_->Post("/mobi/sso-login.do?appId=A",
                               httplib::Params{{"mobile", "13800138000"}, {"password", "123456"}});
    ASSERT_TRUE(again);
    EXPECT_EQ(pieces(again->get_header_value("Location"))[2], "firstLogin=0");
}

TEST_F(SignOnPagesTest, SessionCookieOpensTheMemberDetails) {
    // Without a cookie the member-details reply has code onlogin. After login() it has code 0 and
    // the member's data.
    auto before = getJsonp(page("dezi/member/getmemberdetailinfo"));
    EXPECT_EQ(before["code"], "onlogin");

    login();
    auto after = getJsonp(page("dezi/member/getmemberdetailinfo"));
    EXPECT_EQ(after["code"], "0");
    EXPECT_EQ(after["obj"]["mobile"], "13800138000");
    EXPECT_EQ(after["obj"]["id"], "1");

    // A made-up VOMOSESSION value is treated like having no session.
    cookie_ = "VOMOSESSION=not-a-session";
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin");
}

TEST_F(SignOnPagesTest, LogoutRequestEndsTheSessionWithAJsonpReply) {
    login();
    auto result = get("wap/sso-v1/exit.ihtml?data=&callback=0");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // With callback=0 the reply is JSONP in the form 0({...}). substr(2, size - 3) strips the
    // leading "0(" and the trailing ")" so the object can be parsed.
    EXPECT_EQ(result->body.rfind("0({", 0), 0u) << result->body;
    // Max-Age=0 tells the client to drop the cookie, and the next request finds no session.
    EXPECT_NE(result->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
    auto reply = nlohmann::json::parse(result->body.substr(2, result->body.size() - 3));
    EXPECT_EQ(reply["code"], "0");
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin");
}

TEST_F(SignOnPagesTest, LogoutWebPageEndsTheSessionOnTheAppSuccessAddress) {
    login();
    // This fetches the same exit address straight through client_ with only the Cookie header. The
    // result is a redirect rather than the JSONP body.
    auto result =
        client_->Get("/wap/sso-v1/exit.ihtml?data=&callback=0", httplib::Headers{{"Cookie", cookie_}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 302);
    EXPECT_NE(result->get_header_value("Location").find("appSuccess"), std::string::npos);
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin");
}

TEST_F(SignOnPagesTest, RegistrationCreatesAMemberWhoCanLogIn) {
    struct Case {
        std::string mobile, password, message;
    };
    // An input that is too short, a non-digit, a password under six characters and an already
    // registered mobile are refused, each with its own message.
    const std::vector<Case> refused = {{"1380013", "secret1", "请输入11位手机号"},
                                       {"1380013800a", "secret1", "请输入11位手机号"},
                                       {"13911112222", "123", "密码至少6位"},
                                       {"13800138000", "secret1", "该手机号已注册"}};
    for (const auto& c : refused) {
        auto result = postForm("/mobi/ssoReg.do?appId=A", {{"mobile", c.mobile}, {"password", c.password}});
        ASSERT_TRUE(result);
        EXPECT_NE(result->body.find(c.message), std::string::npos) << c.mobile;
    }
    auto ok = postForm("/mobi/ssoReg.do?appId=A", {{"mobile", "13911112222"}, {"password", "secret1"}});
    ASSERT_TRUE(ok);
    EXPECT_NE(ok->body.find("注册成功"), std::string::npos);

    login("13911112222", "secret1");
    auto info = getJsonp(page("dezi/member/getmemberdetailinfo"));
    EXPECT_EQ(info["obj"]["mobile"], "13911112222");
    // The new member gets an id other than the sample member's 1.
    EXPECT_NE(info["obj"]["id"], "1");
}

TEST_F(SignOnPagesTest, APasswordIsResetOnlyWithTheCodeSentToThePhone) {
    login();
    // The owner's cookie is kept so that the end of the test can show the reset ended that
    // session. cookie_ is cleared so the reset posts go without a session.
    const auto ownersSession = cookie_;
    cookie_.clear();
    // Knowing the mobile is not enough, with or without a guessed code.
    for (const auto& form : std::vector<httplib::Params>{
             {{"mobile", kSampleMember}, {"password", "taken1"}},
             {{"mobile", kSampleMember}, {"code", "000000"}, {"password", "taken1"}}}) {
        auto taken = postForm("/mobi/ssoResetPwd.do", form);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->body.find("密码已重置"), std::string::npos) << taken->body;
    }
    // Neither post changed the password: the old one still works and the proposed one does not.
    EXPECT_FALSE(loginWorks(kSampleMember, "taken1"));
    EXPECT_TRUE(loginWorks(kSampleMember, "123456"));

    // Asking for a code for an unregistered mobile is refused and records no text for that number.
    auto unknown = postForm("/mobi/ssoResetCode.do", {{"mobile", "13900000000"}});
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->body.find("该手机号未注册"), std::string::npos);
    EXPECT_FALSE(sentText("13900000000"));

    const auto code = sendCode(kSampleMember);
    // A code is six characters, and the text sent to the phone carries it.
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(sentText(kSampleMember)->find("您的验证码是" + code), std::string::npos);
    auto wrong = postForm("/mobi/ssoResetPwd.do",
                          {{"mobile", kSampleMember}, {"code", wrongCode(code)}, {"password", "newpass"}});
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->body.find("验证码错误"), std::string::npos);
    auto reset = postForm("/mobi/ssoResetPwd.do",
                          {{"mobile", kSampleMember}, {"code", code}, {"password", "newpass"}});
    ASSERT_TRUE(reset);
    EXPECT_NE(reset->body.find("密码已重置"), std::string::npos) << reset->body;
    EXPECT_FALSE(loginWorks(kSampleMember, "123456"));
    EXPECT_TRUE(loginWorks(kSampleMember, "newpass"));

    cookie_ = ownersSession;
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin")
        << "a reset ends every session of the member";
}

TEST_F(SignOnPagesTest, EveryPageOfTheResetIsTitledAsItIsHeaded) {
    // If the request fails, an empty body stands in, so the title checks below fail instead of
    // dereferencing a null result.
    auto first = client_->Get("/mobi/ssoResetPwd.do?appId=A");
    std::vector<std::pair<const char*, std::string>> pages = {{"the mobile's", first ? first->body : ""},
                                                              {"the code's", askCode(kSampleMember)}};
    const auto text = sentText(kSampleMember).value_or("");
    ASSERT_NE(text.find("验证码是"), std::string::npos) << pages.back().second;
    // The code is cut from the text here: the six characters after the marker, as sendCode does.
    const auto code = text.substr(text.find("验证码是") + std::string("验证码是").size(), 6);
    pages.emplace_back("a wrong code's", tryReset(kSampleMember, wrongCode(code)));
    pages.emplace_back("the outcome", tryReset(kSampleMember, code));
    // Every page of the flow must carry the same title and heading: the mobile form, the reply to
    // the code request, the wrong-code page and the outcome.
    for (const auto& [what, body] : pages) {
        EXPECT_NE(body.find("<title>重置密码</title>"), std::string::npos) << what << ": " << body;
        EXPECT_NE(body.find("<h1>重置密码</h1>"), std::string::npos) << what << ": " << body;
    }
    EXPECT_NE(pages.back().second.find("密码已重置"), std::string::npos);
}

TEST_F(SignOnPagesTest, AResetCodeHoldsTenMinutesFiveTriesAndOneUse) {
    struct Case {
        const char* what;
        std::function<std::string()> prepare;  // the code then tried
        const char* message;
    };
    // A phone gets a code a minute at most: each case starts a minute after the one before.
    std::string newer;
    // The cases run in this order. The first case's ten-minute wait lets the second send at once,
    // and the third waits its own minute. The fourth texts a different phone, so it needs no wait.
    const std::vector<Case> cases = {
        {"expired",
         [&] {
             auto code = sendCode(kSampleMember);
             // At exactly ten minutes the code is refused as expired. The closing check shows it
             // still works at nine.
             pass(10 * 60);
             return code;
         },
         "验证码已失效"},
        {"used up by five wrong tries",
         [&] {
             auto code = sendCode(kSampleMember);
             for (int i = 0; i < 5; ++i)
                 tryReset(kSampleMember, wrongCode(code));
             return code;
         },
         "验证码已失效"},
        {"replaced by a newer one",
         [&] {
             // The second case sent a code without time passing, so this wait clears the phone's
             // minute.
             pass(60);
             auto code = sendCode(kSampleMember);
             pass(60);
             newer = sendCode(kSampleMember);
             return code;
         },
         "验证码错误"},
        {"another phone's", [&] { return sendCode(kNewMember); }, "验证码错误"},
    };
    for (const auto& c : cases) {
        const auto code = c.prepare();
        if (std::string(c.what) == "replaced by a newer one" && code == newer)
            continue;  // the newer code happened to be the same six digits
        EXPECT_NE(tryReset(kSampleMember, code).find(c.message), std::string::npos) << c.what;
        // No case changed the password.
        EXPECT_TRUE(loginWorks(kSampleMember, "123456")) << c.what;
    }

    // The sample phone's last code came from the third case, so a minute must pass before it gets
    // another.
    pass(60);
    const auto code = sendCode(kSampleMember);
    pass(9 * 60);
    // Four wrong tries and nine minutes leave the code usable. The right code on the fifth try
    // resets the password, and a second use is refused.
    for (int i = 0; i < 4; ++i)
        tryReset(kSampleMember, wrongCode(code));
    EXPECT_NE(tryReset(kSampleMember, code).find("密码已重置"), std::string::npos)
        << "the fifth try, in time";
    EXPECT_NE(tryReset(kSampleMember, code).find("验证码已失效"), std::string::npos) << "used once";
}

TEST_F(SignOnPagesTest, FiveWrongPasswordsHoldLoginsOfThatMobileForFifteenMinutes) {
    const auto wrong = [&](int times) {
        for (int i = 0; i < times; ++i)
            EXPECT_FALSE(loginWorks(kSampleMember, "wrong!"));
    };
    // Four failures still allow a login, and a success resets the count. After five failures even
    // the right password is held.
    wrong(4);
    EXPECT_TRUE(loginWorks(kSampleMember, "123456")) << "four failures";
    wrong(4);
    EXPECT_TRUE(loginWorks(kSampleMember, "123456")) << "a success starts the count again";
    wrong(5);
    // This posts straight through client_ to see the page and headers of a held login.
    auto held = client_->Post("/mobi/sso-login.do",
                              httplib::Params{{"mobile", kSampleMember}, {"password", "123456"}});
    ASSERT_TRUE(held);
    EXPECT_NE(held->body.find("密码错误次数过多，请15分钟后再试"), std::string::npos);
    EXPECT_FALSE(held->has_header("Set-Cookie"));
    EXPECT_TRUE(loginWorks(kNewMember, "123456")) << "another mobile is not held";
    // The hold lasts fifteen minutes: it still refuses at 899 seconds and lifts at 900.
    pass(15 * 60 - 1);
    EXPECT_FALSE(loginWorks(kSampleMember, "123456"));
    pass(1);
    EXPECT_TRUE(loginWorks(kSampleMember, "123456"));
}

TEST_F(SignOnPagesTest, APhoneGetsACodeAMinuteAtMostAndFiveAnHour) {
    struct Step {
        std::int64_t after;  // seconds since the step before
        const char* answer;  // what the page says
        std::int64_t texts;  // texts sent to the phone so far
    };
    // The cumulative times are 0, 59, 60, 120, 180, 240, 300, 3599 and 3600. The request at 300
    // fails on the hourly five. At 3600 the first text leaves the hour and a sixth goes out.
    const std::vector<Step> steps = {
        {0, "验证码已发送", 1},
        {59, "获取验证码太频繁，请1分钟后再试", 1},
        {1, "验证码已发送", 2},
        {60, "验证码已发送", 3},
        {60, "验证码已发送", 4},
        {60, "验证码已发送", 5},
        {60, "获取验证码次数过多，请稍后再试", 5},
        {3299, "获取验证码次数过多，请稍后再试", 5},
        {1, "验证码已发送", 6},  // the first is an hour old
    };
    std::int64_t at = 0;
    for (const auto& step : steps) {
        pass(step.after);
        at += step.after;
        EXPECT_NE(askCode(kSampleMember).find(step.answer), std::string::npos) << "at " << at;
        EXPECT_EQ(textsSentTo(kSampleMember), step.texts) << "at " << at;
    }
    EXPECT_NE(askCode(kNewMember).find("验证码已发送"), std::string::npos) << "another phone is not held";
}

TEST_F(SignOnPagesTest, OneClientAddressGetsTwentyCodesAnHourWhateverThePhones) {
    // Twenty different phones, each added by extraMember, get codes from the default address.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(askCode(extraMember(i)).find("验证码已发送"), std::string::npos) << i;
    const auto twentyFirst = extraMember(20);
    EXPECT_NE(askCode(twentyFirst).find("获取验证码次数过多，请稍后再试"), std::string::npos);
    EXPECT_EQ(textsSentTo(twentyFirst), 0);
    EXPECT_NE(askCode(twentyFirst, "127.0.0.2").find("验证码已发送"), std::string::npos)
        << "another address is not held";
    pass(3600);
    EXPECT_NE(askCode(extraMember(21)).find("验证码已发送"), std::string::npos) << "an hour later";
}

TEST_F(SignOnPagesTest, WrongPasswordsFromOneAddressDoNotLockTheOwnerOutElsewhere) {
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(tryLogin(kSampleMember, "wrong!", "127.0.0.2").find("手机号或密码错误"), std::string::npos);
    EXPECT_NE(tryLogin(kSampleMember, "123456", "127.0.0.2").find("密码错误次数过多，请15分钟后再试"),
              std::string::npos)
        << "the guessing address is held";
    EXPECT_TRUE(loginWorks(kSampleMember, "123456")) << "the owner on another address is not";
}

TEST_F(SignOnPagesTest, ASessionEndsWithItsCookieThirtyDaysAfterTheLogin) {
    auto result = client_->Post("/mobi/sso-login.do",
                                httplib::Params{{"mobile", kSampleMember}, {"password", "123456"}});
    ASSERT_TRUE(result);
    const auto setCookie = result->get_header_value("Set-Cookie");
    // Max-Age 2592000 is 30 × 24 × 3600 seconds.
    EXPECT_NE(setCookie.find("Max-Age=2592000"), std::string::npos) << setCookie;
    // Only the name=value part before the first ';' is kept, to send back as the Cookie header.
    cookie_ = setCookie.substr(0, setCookie.find(';'));
    pass(30 * 24 * 3600 - 1);
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "0");
    pass(1);
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin");
    // Another 335 days bring the total to a year, and the session is still ended.
    pass(335 * 24 * 3600);
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin") << "a year on";
    login();
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "0") << "a new login";
}

TEST_F(SignOnPagesTest, AChangedPasswordEndsTheMembersOtherSessions) {
    // This opens three sessions: kNewMember's and two of the sample member's. The last one stays
    // in cookie_ and makes the change.
    login(kNewMember);
    const auto anotherMember = cookie_;
    login();
    const auto otherPhone = cookie_;
    login();
    auto changed =
        postForm("/wap/sso-v1/getModifyPwd.do", {{"oldPassword", "123456"}, {"newPassword", "changed1"}});
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->body.find("密码修改成功"), std::string::npos);
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "0")
        << "the session that changed it";
    cookie_ = otherPhone;
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "onlogin") << "the member's other";
    cookie_ = anotherMember;
    EXPECT_EQ(getJsonp(page("dezi/member/getmemberdetailinfo"))["code"], "0") << "another member's";
}

TEST_F(SignOnPagesTest, ChangePasswordNeedsTheSessionAndTheOldPassword) {
    // Without a cookie the form page answers with the not-logged-in text.
    auto anonymous = client_->Get("/wap/sso-v1/getModifyPwd.do");
    ASSERT_TRUE(anonymous);
    EXPECT_NE(anonymous->body.find("未登录"), std::string::npos);

    login();
    auto form = client_->Get("/wap/sso-v1/getModifyPwd.do", httplib::Headers{{"Cookie", cookie_}});
    ASSERT_TRUE(form);
    EXPECT_NE(form->body.find("name=\"oldPassword\""), std::string::npos);

    auto wrong =
        postForm("/wap/sso-v1/getModifyPwd.do", {{"oldPassword", "nope"}, {"newPassword", "changed1"}});
    ASSERT_TRUE(wrong);
    EXPECT_NE(wrong->body.find("原密码错误"), std::string::npos);
    auto ok =
        postForm("/wap/sso-v1/getModifyPwd.do", {{"oldPassword", "123456"}, {"newPassword", "changed1"}});
    ASSERT_TRUE(ok);
    EXPECT_NE(ok->body.find("密码修改成功"), std::string::npos);
    // Logging in with the new password confirms the change took effect.
    login("13800138000", "changed1");
}

TEST_F(SignOnPagesTest, TypedTextIsEscapedInThePage) {
    // Once decoded, appId carries a quote and a b tag, and the mobile carries a script tag. None
    // of them may appear unescaped in the page.
    auto result = client_->Post("/mobi/sso-login.do?appId=%22%3E%3Cb%3E",
                                httplib::Params{{"mobile", "<script>alert(1)</script>"}, {"password", "x"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body.find("<script>"), std::string::npos);
    EXPECT_EQ(result->body.find("<b>"), std::string::npos);
    EXPECT_NE(result->body.find("&lt;script&gt;"), std::string::npos);
}

}  // namespace
}  // namespace vomo::test
