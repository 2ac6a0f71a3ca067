/*
 * Checks how the sign-on limits treat wrong passwords and reset codes sent from client addresses
 * other than the one the sample member logged in from. The fixture helpers send guesses from
 * chosen 127.0.0.x addresses and post password changes. Each test first logs in from kHere, so
 * that address counts as one the member has used. The tests walk tables of cases in order and
 * advance time with pass() between cases so that counters and holds from one case have lapsed
 * before the next. The order of cases, and of the steps within a case, matters because each one
 * relies on the server state the earlier ones left.
 */
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/backend/SignOnTest.h"

namespace vomo::test {
namespace {

/// Strangers at other client addresses guessing a member's password or reset code, beside the member at an
/// address it signed in from before (this machine's).
class SignOnGuessingTest : public SignOnTest {
  protected:
    static std::string address(int i) { return "127.0.0." + std::to_string(i); }

    /// `count` wrong passwords of the sample member from each of `addresses`.
    void guessFrom(const std::vector<std::string>& addresses, int count) {
        for (const auto& from : addresses) {
            // Every wrong try must get the ordinary wrong-password reply, not a hold. The address
            // is streamed into the message so that a failure names the address that was refused.
            for (int i = 0; i < count; ++i)
                EXPECT_NE(tryLogin(kSampleMember, "wrong!", from).find("手机号或密码错误"), std::string::npos)
                    << from;
        }
    }
    /// Twenty wrong passwords of the sample member, four from each of five addresses: no address is held
    /// for its own.
    void twentyFromFiveAddresses() {
        // Four failures per address stay under the five that hold a single address, as
        // SignOnPagesTest shows. The twenty failures together still reach the member-wide limit.
        guessFrom({address(2), address(3), address(4), address(5), address(6)}, 4);
    }

    // The form is posted from `from` with the fixture's current cookie and always proposes
    // changed1. The result is the page body, or an empty string when the request fails.
    std::string changePassword(const std::string& oldPassword, const std::string& from) {
        return postPage("/wap/sso-v1/getModifyPwd.do",
                        {{"oldPassword", oldPassword}, {"newPassword", "changed1"}}, from);
    }

    // The tests search for this reply as a substring of the page once the member-wide hold is on.
    static constexpr const char* kMemberHeld = "该账号密码错误次数过多，请15分钟后再试";
};

TEST_F(SignOnGuessingTest, TwentyFailuresOfAMemberAdmitOnlyTheAddressesItSignedInFrom) {
    // Logging in first makes kHere an address the member has signed in from, which the kHere case
    // below relies on.
    login();
    twentyFromFiveAddresses();
    struct Case {
        const char* what;
        std::string from;
        const char* password;
        const char* answer;  // "302": signed in
    };
    // The cases run in order against one hold. address(7) is refused even with the right password,
    // and so is a guessing address. kHere still gets a 302, and address(8) right after that
    // success is still refused, so a success at kHere does not lift the hold.
    const std::vector<Case> cases = {
        {"a new address with the right password", address(7), "123456", kMemberHeld},
        {"a new address with a wrong one", address(7), "wrong!", kMemberHeld},
        {"a guessing address with the right password", address(2), "123456", kMemberHeld},
        {"the address the member signed in from", kHere, "123456", "302"},
        {"a new address after the member signed in", address(8), "123456", kMemberHeld},
    };
    for (const auto& c : cases)
        EXPECT_NE(tryLogin(kSampleMember, c.password, c.from).find(c.answer), std::string::npos) << c.what;
    // The hold is kept per member: kNewMember logs in from the same new address.
    EXPECT_TRUE(loginWorks(kNewMember, "123456", address(7))) << "another member is not held";

    // 899 seconds after the guesses the hold still stands. The one extra second below completes
    // fifteen minutes, and the hold lifts.
    pass(15 * 60 - 1);
    EXPECT_NE(tryLogin(kSampleMember, "123456", address(7)).find(kMemberHeld), std::string::npos)
        << "within the window";
    pass(1);
    EXPECT_TRUE(loginWorks(kSampleMember, "123456", address(7))) << "once the window is over";
}

// Each case ends with the owner resetting from kHere with the code texted to it. A pass therefore
// shows that strangers could neither take that code nor exhaust its tries or the phone's quota.
TEST_F(SignOnGuessingTest, AStrangerCanNeitherUseNorSpendTheOwnersResetCodes) {
    login();
    const auto stranger = address(2);
    // This is the `after` step for cases whose stranger activity all happens before the owner's
    // code is sent.
    const auto nothing = [](const std::string&) {};
    struct Case {
        const char* what;
        std::function<void()> before;  // what strangers do before the owner asks for a code
        std::function<void(const std::string& ownersCode)> after;
    };
    const std::vector<Case> cases = {
        {"ten wrong tries from elsewhere", [] {},
         [&](const std::string& code) {
             // The stranger makes ten wrong tries, twice the five that spend a code, yet the
             // owner's code still works afterwards. Tries from another address are therefore not
             // charged to it.
             for (int i = 0; i < 10; ++i)
                 tryReset(kSampleMember, wrongCode(code), stranger, "taken1");
         }},
        {"the owner's code tried from elsewhere", [] {},
         [&](const std::string& code) {
             // The right code from a stranger's address must not reset the password, and the
             // owner's later use shows the try did not spend the code either.
             EXPECT_EQ(tryReset(kSampleMember, code, stranger, "taken1").find("密码已重置"),
                       std::string::npos);
         }},
        {"a stranger's code asked for after the owner's", [] {},
         [&](const std::string&) {
             // Waiting a minute gets the stranger past the phone's one-minute limit. The
             // stranger's newer code must not replace the owner's, as a newer code of the owner's
             // own would.
             pass(60);
             sendCode(kSampleMember, stranger);
         }},
        {"a stranger's code asked for a moment before",
         [&] {
             // The owner still gets a code ten seconds after the stranger does, because the
             // one-minute limit is kept per address.
             sendCode(kSampleMember, stranger);
             pass(10);
         },
         nothing},
        {"three of a stranger's codes guessed to death",
         [&] {
             // Three codes go to the stranger a minute apart, and five wrong tries spend each one.
             // The owner's code, asked for later, is separate and still works.
             for (int sent = 0; sent < 3; ++sent) {
                 pass(60);
                 const auto code = sendCode(kSampleMember, stranger);
                 for (int i = 0; i < 5; ++i)
                     tryReset(kSampleMember, wrongCode(code), stranger, "taken1");
             }
             pass(60);
         },
         nothing},
        {"the phone's five texts of the hour spent by strangers",
         [&] {
             // sent % 2 alternates address(2) and address(3) (2, 3, 2, 3, 2), so the five texts
             // use up the phone's hourly five. The owner from kHere must still get a sixth.
             for (int sent = 0; sent < 5; ++sent) {
                 pass(60);
                 sendCode(kSampleMember, address(2 + sent % 2));
             }
             pass(60);
         },
         nothing},
    };
    // The new passwords are numbered owner1, owner2 and so on, so each case's login check proves
    // that case's own reset took effect.
    int reset = 0;
    for (const auto& c : cases) {
        pass(3600);  // whatever the case before counted is an hour old
        c.before();
        const auto code = sendCode(kSampleMember);
        c.after(code);
        const auto password = "owner" + std::to_string(++reset);
        EXPECT_NE(tryReset(kSampleMember, code, kHere, password).find("密码已重置"), std::string::npos)
            << c.what;
        EXPECT_TRUE(loginWorks(kSampleMember, password)) << c.what;
    }
}

// At this point two stranger addresses have each had a text within the same second.
TEST_F(SignOnGuessingTest, StrangersShareAPhonesFiveCodesAnHourEachAddressItsOwnMinute) {
    login();
    // address(2) is refused a second code within the minute. address(3) asks at the same moment
    // and is served, so the minute is counted per address.
    sendCode(kSampleMember, address(2));
    EXPECT_NE(askCode(kSampleMember, address(2)).find("获取验证码太频繁，请1分钟后再试"), std::string::npos);
    sendCode(kSampleMember, address(3));
    pass(60);
    // This keeps the code sent last, from address(4), which is the phone's fifth text.
    std::string fourths;
    for (const int from : {2, 3, 4})
        fourths = sendCode(kSampleMember, address(from));
    // Two texts, then three a minute later, make five within the hour.
    EXPECT_EQ(textsSentTo(kSampleMember), 5);
    pass(60);
    // address(5) has asked for nothing yet and is still refused, because the count is the phone's.
    EXPECT_NE(askCode(kSampleMember, address(5)).find("获取验证码次数过多，请稍后再试"), std::string::npos)
        << "a sixth stranger within the hour";
    // The owner gets a code beyond the five, and the reset with it spends address(4)'s code as
    // well.
    const auto code = sendCode(kSampleMember);
    EXPECT_NE(tryReset(kSampleMember, code).find("密码已重置"), std::string::npos) << "the owner is not held";
    EXPECT_NE(tryReset(kSampleMember, fourths, address(4)).find("验证码已失效"), std::string::npos)
        << "a reset spends every code of the phone";

    // The first two texts went two minutes before the refusal.
    pass(3600 - 120 - 1);
    // The first texts went at time 0 and this request comes at 120 + 3479 = 3599 seconds, still
    // inside the hour. The next second ages those texts out.
    EXPECT_NE(askCode(kSampleMember, address(5)).find("获取验证码次数过多"), std::string::npos)
        << "within the hour";
    pass(1);
    EXPECT_NE(askCode(kSampleMember, address(5)).find("验证码已发送"), std::string::npos) << "an hour on";
}

TEST_F(SignOnGuessingTest, AWrongOldPasswordIsAFailedLoginAndTheThirdEndsTheSession) {
    struct Post {
        std::string from;
        const char* oldPassword;
        const char* answer;
    };
    // Each case lists posts to the change form in order. Their answers depend on the failures
    // counted before them in the same case.
    struct Case {
        const char* what;
        std::function<void()> before;  // after the login
        std::vector<Post> posts;
        const char* session;  // its state after: "0" open, "onlogin" ended
    };
    // Case one: the third wrong old password ends the session, so the right one then gets the
    // not-logged-in reply. Case two: three failed logins plus two wrong old passwords make five,
    // so the right one meets the login hold while the session stays open. Case three: the
    // member-wide hold refuses address(8) even with the right old password, while kHere changes
    // the password.
    const std::vector<Case> cases = {
        {"three wrong old passwords",
         [] {},
         {{kHere, "wrong!", "原密码错误"},
          {kHere, "wrong!", "原密码错误"},
          {kHere, "wrong!", "原密码错误次数过多，请重新登录"},
          {kHere, "123456", "未登录"}},
         "onlogin"},
        {"two wrong old passwords after three failed logins",
         [&] { guessFrom({kHere}, 3); },
         {{kHere, "wrong!", "原密码错误"},
          {kHere, "wrong!", "原密码错误"},
          {kHere, "123456", "密码错误次数过多，请15分钟后再试"}},
         "0"},
        {"twenty failures of the member elsewhere",
         [&] { twentyFromFiveAddresses(); },
         {{address(8), "wrong!", kMemberHeld},
          {address(8), "123456", kMemberHeld},
          {kHere, "123456", "密码修改成功"}},
         "0"},
    };
    for (const auto& c : cases) {
        pass(15 * 60);  // the windows of the case before are over
        // Each case logs in afresh, because the first case ends its session.
        login();
        c.before();
        for (const auto& post : c.posts)
            EXPECT_NE(changePassword(post.oldPassword, post.from).find(post.answer), std::string::npos)
                << c.what << ": " << post.oldPassword << " from " << post.from;
        EXPECT_EQ(sessionState(), c.session) << c.what;
    }
    // Only the last case's kHere post succeeds, so the member's password ends as changed1.
    EXPECT_TRUE(loginWorks(kSampleMember, "changed1"));
}

}  // namespace
}  // namespace vomo::test
