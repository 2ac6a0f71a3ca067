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
    /// The same for a list the database paged (`LIMIT pageSize OFFSET pageStart(...)`): only the page's
    /// rows, and the whole list's count.
    static nlohmann::json page(const nlohmann::json& pageRows, std::int64_t total, std::int64_t pageNo,
                               std::int64_t pageSize);
    /// How many rows come before page `pageNo` (pages and sizes below 1 read as 1); a page number too
    /// large to count to gives a start past any list.
    static std::int64_t pageStart(std::int64_t pageNo, std::int64_t pageSize);
};

}  // namespace vomo::tools
