#pragma once

#include <string>
#include <vector>

#include "platform/net/Cookie.h"

namespace vomo {

/// The "Cookie" header that carries the shopper's sign-on login over to the mall: built from the session
/// cookies archived at login.
class MallSessionCookie {
  public:
    /// The cookies archived under "UserSessionCookies"; none when nothing (or nothing readable) is there.
    static std::vector<platform::net::Cookie> savedCookies();
    /// The header value, in the order of `cookies`: ";JSESSIONID=<value>;" for a "JSESSIONID" cookie of the
    /// parent domain itself, ";ppdig=<value>;" and ";ppinf=<value>;" for those cookies of any domain that
    /// contains the parent domain. Every cookie is logged before it is chosen or skipped.
    static std::string headerValue(const std::vector<platform::net::Cookie>& cookies);
};

}  // namespace vomo
