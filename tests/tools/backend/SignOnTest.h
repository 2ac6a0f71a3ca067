#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {

/// The sign-on pages as shoppers at several client addresses use them: this machine's own ("127.0.0.1")
/// and others on loopback ("127.0.0.2", ...), each a client of its own, all sending the test's cookie.
class SignOnTest : public BackendTest {
  protected:
    static constexpr const char* kHere = "127.0.0.1";

    /// The client whose connections come from `address`.
    httplib::Client& at(const std::string& address);
    /// A POST of form fields from `address`, with the session cookie when there is one.
    httplib::Result postForm(const std::string& path, const httplib::Params& form,
                             const std::string& address = kHere);
    /// The page a POST answered with; empty when none came.
    std::string postPage(const std::string& path, const httplib::Params& form,
                         const std::string& address = kHere);

    /// Whether the login form takes the pair (without keeping its session).
    bool loginWorks(const std::string& mobile, const std::string& password,
                    const std::string& address = kHere);
    /// What the login form answers to the pair from `address`: its page, or "302" for a login.
    std::string tryLogin(const std::string& mobile, const std::string& password,
                         const std::string& address = kHere);

    std::optional<std::string> sentText(const std::string& mobile);
    /// What the reset page answers to a request for a code from `address`.
    std::string askCode(const std::string& mobile, const std::string& address = kHere);
    /// Asks for a reset code from `address` (which must get one) and reads it from what the phone got.
    std::string sendCode(const std::string& mobile, const std::string& address = kHere);
    /// A code other than `code`.
    static std::string wrongCode(const std::string& code) { return code == "000000" ? "111111" : "000000"; }
    /// What the reset form answers to `code` and a new password from `address`.
    std::string tryReset(const std::string& mobile, const std::string& code,
                         const std::string& address = kHere, const std::string& password = "newpass");
    std::int64_t textsSentTo(const std::string& mobile);

    /// A member for the limits that count many phones: "13700000000" + `i`.
    std::string extraMember(int i);

    /// The session's member details answer ("0" signed in, "onlogin" not).
    std::string sessionState();

  private:
    std::map<std::string, std::unique_ptr<httplib::Client>> clients_;
};

}  // namespace vomo::test
