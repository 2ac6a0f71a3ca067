#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/TempHome.h"
#include "tools/backend/BackendServer.h"

namespace vomo::test {

/// Starts the sample back end, on its manual clock, on a free port in a fresh data folder and talks to it
/// over HTTP the way the app does: page paths with an escaped data tail, JSONP replies, the session cookie.
class BackendTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Stops the server and starts a new one on the same data folder; with other options where given (tests
    /// that shorten a deadline, bound the connections).
    void restart();
    void restart(const tools::BackendServer::Options& with);
    /// A fresh data folder and a manual clock at `BackendClock::kManualStart` (Wednesday 10:30 in the
    /// shops' time zone: the 10:00 flash sale runs).
    tools::BackendServer::Options options() const;
    /// Lets the back end's manual clock move on.
    void pass(std::int64_t seconds) { server_->clock().advance(seconds); }

    /// The app's escaping of a query tail: letters, digits and - . _ ~ ! $ & ' ( ) * + , / : ; = ? @ stay.
    static std::string appEscape(const std::string& text);
    /// "path.ihtml?callback=0&data=<escaped json>"; with an empty `data` no tail.
    static std::string page(const std::string& path, const nlohmann::json& data = nullptr);

    /// GET of an address below the base address; the reply must be JSONP, whose JSON is returned.
    nlohmann::json getJsonp(const std::string& pathAndQuery);
    /// POST of form fields; the reply must be JSONP.
    nlohmann::json postJsonp(const std::string& pathAndQuery, const httplib::Params& form);
    httplib::Result get(const std::string& pathAndQuery, const httplib::Headers& extra = {});
    httplib::Result post(const std::string& pathAndQuery, const httplib::Params& form);

    /// The seed's members: the sample member with a history (addresses, a cart, coupons and orders in every
    /// state) and a new member without any. Both sign in with 123456.
    static constexpr const char* kSampleMember = "13800138000";
    static constexpr const char* kNewMember = "13900139000";

    /// A client whose connections come from another loopback address ("127.0.0.2"): a shopper elsewhere,
    /// for what the back end counts per client address.
    std::unique_ptr<httplib::Client> clientFrom(const std::string& address) const;

    /// Signs in through the login form and keeps the session cookie for later requests.
    void login(const std::string& mobile = "13800138000", const std::string& password = "123456");

    std::unique_ptr<TempHome> home_;
    std::unique_ptr<tools::BackendServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::string cookie_;  // "VOMOSESSION=..." once logged in
    static constexpr const char* kAppUserAgent = "vomo/1.0, BrowserMatch \"^iOS/8\\.\" nokeepalive";

  private:
    void connect();
    nlohmann::json unwrap(const httplib::Result& result);
};

}  // namespace vomo::test
