#pragma once

#include <string>

namespace platform::net {

/// Texts for HTTP status codes.
class HttpStatus {
  public:
    /// The platform's standard reason phrase for a status, in lower case as the platform words it
    /// ("internal server error"); a status it does not know gets the phrase of its class ("server error"
    /// for 5xx and above, "client error" for 4xx, and so on).
    static std::string reasonPhrase(long status);
    /// "Request failed: <reason phrase> (<status>)", the text of a status failure.
    static std::string failureText(long status);
    static bool isSuccess(long status) { return status >= 200 && status <= 299; }
};

}  // namespace platform::net
