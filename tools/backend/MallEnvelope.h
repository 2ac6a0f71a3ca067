#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vomo::tools {

/// The mall back end's replies: `result` true or false, a `message` that names a failure, and `code`
/// "200" on success.
class MallEnvelope {
  public:
    /// `result` true, `code` "200" and the members of `payload` (an object) beside them.
    static nlohmann::json ok(const nlohmann::json& payload);
    static nlohmann::json fail(const std::string& message);
    /// A member request without a logged-in session.
    static nlohmann::json notLoggedIn();
};

}  // namespace vomo::tools
