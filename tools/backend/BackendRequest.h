#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vomo::tools {

/// One request as the back end's handlers see it, independent of the HTTP library.
struct BackendRequest {
    std::string method;  // "GET" or "POST"
    /// The address path decoded once, without leading slashes and with runs of slashes collapsed (the app
    /// sends some paths with two slashes after the base address): "dezi/member/getmemberaddress.ihtml".
    std::string path;
    /// Query pairs in order, each decoded once ('+' stays '+').
    std::vector<std::pair<std::string, std::string>> query;
    /// Form fields of a POST body (application/x-www-form-urlencoded), decoded.
    std::vector<std::pair<std::string, std::string>> form;
    std::string cookieHeader;
    std::string userAgent;
    std::string host;  // the Host header, for absolute redirect addresses
    /// The address the request came from ("127.0.0.1"): the limits on code requests, failed logins and
    /// feedback count per client as well.
    std::string clientAddress;
    /// The logged-in member, filled by the router from the session cookie.
    std::optional<std::int64_t> memberId;
    std::string sessionToken;

    /// The first query value of `name`, else the first form value, else nullopt.
    std::optional<std::string> param(std::string_view name) const;
    std::optional<std::string> formValue(std::string_view name) const;
    /// The value of cookie `name` from the Cookie header; empty when absent.
    std::string cookie(std::string_view name) const;
};

}  // namespace vomo::tools
