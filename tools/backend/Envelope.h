#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace vomo::tools {

/// The reply envelope the screens read: "code", "msg" and "obj", and the paged list inside "obj".
class Envelope {
  public:
    static nlohmann::json ok(const nlohmann::json& obj, const std::string& msg = "");
    static nlohmann::json ok();
    static nlohmann::json fail(const std::string& msg);
    /// The session is not logged in.
    static nlohmann::json notLoggedIn();
    /// A paged list: "rows", "total", "pageNo", "pageSize" and "hasNext" (1 while a further page exists).
    static nlohmann::json page(const nlohmann::json& allRows, std::int64_t pageNo, std::int64_t pageSize);
};

}  // namespace vomo::tools
