/*
 * Implements the SignOnTest helpers that the sign-on tests call. They provide per-address HTTP
 * clients, form posts carrying the fixture's cookie, login and reset attempts reduced to strings,
 * and reads of the server database's SMS outbox and members table. at() sends kHere to client_ and
 * creates one client for each other address on first use. Each helper that posts goes through
 * at(). A failed request becomes an empty string, so the callers' substring checks fail instead of
 * crashing.
 */
#include "tests/tools/backend/SignOnTest.h"

#include "tools/backend/Database.h"
#include "tools/backend/SmsOutbox.h"

namespace vomo::test {

httplib::Client& SignOnTest::at(const std::string& address) {
    if (address == kHere)
        return *client_;
    // Clients for other addresses are made by clientFrom on first use and kept in clients_ for the
    // rest of the test.
    auto& client = clients_[address];
    if (!client)
        client = clientFrom(address);
    return *client;
}

httplib::Result SignOnTest::postForm(const std::string& path, const httplib::Params& form,
                                     const std::string& address) {
    httplib::Headers headers;
    // The cookie goes on every form post whenever it is set, so posts from stranger addresses also
    // carry the member's session.
    if (!cookie_.empty())
        headers.emplace("Cookie", cookie_);
    return at(address).Post(path, headers, form);
}

std::string SignOnTest::postPage(const std::string& path, const httplib::Params& form,
                                 const std::string& address) {
    auto result = postForm(path, form, address);
    return result ? result->body : "";
}

bool SignOnTest::loginWorks(const std::string& mobile, const std::string& password,
                            const std::string& address) {
    // A login counts as working only when the reply is a redirect.
    return tryLogin(mobile, password, address) == "302";
}

std::string SignOnTest::tryLogin(const std::string& mobile, const std::string& password,
                                 const std::string& address) {
    auto result =
        at(address).Post("/mobi/sso-login.do", httplib::Params{{"mobile", mobile}, {"password", password}});
    if (!result)
        return "";
    // A 302 is reported as the text "302" so tests can compare it. Any other status yields the
    // page body.
    return result->status == 302 ? "302" : result->body;
}

std::optional<std::string> SignOnTest::sentText(const std::string& mobile) {
    return tools::SmsOutbox(server_->database()).lastText(mobile);
}

std::string SignOnTest::askCode(const std::string& mobile, const std::string& address) {
    auto result = at(address).Post("/mobi/ssoResetCode.do", httplib::Params{{"mobile", mobile}});
    return result ? result->body : "";
}

std::string SignOnTest::sendCode(const std::string& mobile, const std::string& address) {
    const auto answer = askCode(mobile, address);
    // This uses EXPECT rather than ASSERT: a refusal is reported, and the helper still returns the
    // code in the phone's latest text, which may be an earlier one.
    EXPECT_NE(answer.find("验证码已发送"), std::string::npos)
        << mobile << " from " << address << ": " << answer;
    const auto text = sentText(mobile).value_or("");
    const auto start = text.find("验证码是");
    // The result is the six characters after the marker, or an empty string when there is no text
    // or no marker.
    return start == std::string::npos ? "" : text.substr(start + std::string("验证码是").size(), 6);
}

std::string SignOnTest::tryReset(const std::string& mobile, const std::string& code,
                                 const std::string& address, const std::string& password) {
    return postPage("/mobi/ssoResetPwd.do", {{"mobile", mobile}, {"code", code}, {"password", password}},
                    address);
}

std::int64_t SignOnTest::textsSentTo(const std::string& mobile) {
    return server_->database()
        .queryOne("SELECT COUNT(*) AS n FROM sms_outbox WHERE mobile = ?", {mobile})["n"]
        .get<std::int64_t>();
}

std::string SignOnTest::extraMember(int i) {
    // 13700000000 + i gives a distinct eleven-digit mobile for each i the tests use, 0 to 21.
    const auto mobile = std::to_string(13700000000LL + i);
    // The row gets fixed salt and hash values. The tests use these members only to ask for codes.
    server_->database().run(
        "INSERT INTO members (mobile, salt, passwordHash, cnName) VALUES (?, 's', 'h', 'extra')", {mobile});
    return mobile;
}

std::string SignOnTest::sessionState() {
    // The result is the code field of the member-details reply, which the tests compare against
    // "0" and "onlogin".
    return getJsonp(page("dezi/member/getmemberdetailinfo"))["code"].get<std::string>();
}

}  // namespace vomo::test
