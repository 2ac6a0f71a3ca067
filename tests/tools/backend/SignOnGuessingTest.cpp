#include <functional>
#include <string>
#include <vector>

#include "tests/tools/backend/SignOnTest.h"

namespace vomo::test {
namespace {

/// Strangers at other client addresses guessing a member's password, beside the member at an address it
/// signed in from before (this machine's).
class SignOnGuessingTest : public SignOnTest {
  protected:
    static std::string address(int i) { return "127.0.0." + std::to_string(i); }

    /// `count` wrong passwords of the sample member from each of `addresses`.
    void guessFrom(const std::vector<std::string>& addresses, int count) {
        for (const auto& from : addresses) {
            for (int i = 0; i < count; ++i)
                EXPECT_NE(tryLogin(kSampleMember, "wrong!", from).find("手机号或密码错误"), std::string::npos)
                    << from;
        }
    }
    /// Twenty wrong passwords of the sample member, four from each of five addresses: no address is held
    /// for its own.
    void twentyFromFiveAddresses() {
        guessFrom({address(2), address(3), address(4), address(5), address(6)}, 4);
    }

    std::string changePassword(const std::string& oldPassword, const std::string& from) {
        return postPage("/wap/sso-v1/getModifyPwd.do",
                        {{"oldPassword", oldPassword}, {"newPassword", "changed1"}}, from);
    }

    static constexpr const char* kMemberHeld = "该账号密码错误次数过多，请15分钟后再试";
};

TEST_F(SignOnGuessingTest, TwentyFailuresOfAMemberAdmitOnlyTheAddressesItSignedInFrom) {
    login();
    twentyFromFiveAddresses();
    struct Case {
        const char* what;
        std::string from;
        const char* password;
        const char* answer;  // "302": signed in
    };
    const std::vector<Case> cases = {
        {"a new address with the right password", address(7), "123456", kMemberHeld},
        {"a new address with a wrong one", address(7), "wrong!", kMemberHeld},
        {"a guessing address with the right password", address(2), "123456", kMemberHeld},
        {"the address the member signed in from", kHere, "123456", "302"},
        {"a new address after the member signed in", address(8), "123456", kMemberHeld},
    };
    for (const auto& c : cases)
        EXPECT_NE(tryLogin(kSampleMember, c.password, c.from).find(c.answer), std::string::npos) << c.what;
    EXPECT_TRUE(loginWorks(kNewMember, "123456", address(7))) << "another member is not held";

    pass(15 * 60 - 1);
    EXPECT_NE(tryLogin(kSampleMember, "123456", address(7)).find(kMemberHeld), std::string::npos)
        << "within the window";
    pass(1);
    EXPECT_TRUE(loginWorks(kSampleMember, "123456", address(7))) << "once the window is over";
}

TEST_F(SignOnGuessingTest, AWrongOldPasswordIsAFailedLoginAndTheThirdEndsTheSession) {
    struct Post {
        std::string from;
        const char* oldPassword;
        const char* answer;
    };
    struct Case {
        const char* what;
        std::function<void()> before;  // after the login
        std::vector<Post> posts;
        const char* session;  // its state after: "0" open, "onlogin" ended
    };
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
        login();
        c.before();
        for (const auto& post : c.posts)
            EXPECT_NE(changePassword(post.oldPassword, post.from).find(post.answer), std::string::npos)
                << c.what << ": " << post.oldPassword << " from " << post.from;
        EXPECT_EQ(sessionState(), c.session) << c.what;
    }
    EXPECT_TRUE(loginWorks(kSampleMember, "changed1"));
}

}  // namespace
}  // namespace vomo::test
