#pragma once

#include <optional>
#include <string>

namespace platform::net {

/// One HTTP cookie as the shared cookie store keeps it.
struct Cookie {
    std::string name;
    std::string value;
    /// "example.com" for a cookie of that host alone; ".example.com" for that domain and its subdomains.
    std::string domain;
    std::string path = "/";
    /// Seconds since 1970 (wall clock); nothing for a session cookie.
    std::optional<double> expiresDate;
    bool secure = false;
    bool httpOnly = false;

    /// A cookie is the same cookie as another when name, domain (without case) and path match.
    bool sameIdentity(const Cookie& other) const;
    bool isExpired(double now) const { return expiresDate && *expiresDate <= now; }
    bool operator==(const Cookie&) const = default;
};

}  // namespace platform::net
