#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace vomo {

/// One entry of a shopper's customer-service conversation list in the mall. No mall request builds these:
/// a caller hands `initWithAttributes` the entry dictionaries it has.
class QKB2CXNKefuModel {
  public:
    std::optional<std::string> mId;
    std::optional<std::string> title;
    /// The picture's address: a relative path gets the mall image base in front; absent stays absent.
    std::optional<std::string> imgUrl;
    std::optional<std::string> type;
    std::optional<std::string> xnSettingId;
    /// Whether the shopper may delete the entry ("clearable" read as a boolean; absent: no).
    bool clearable = false;
    std::optional<std::string> createDate;

    static QKB2CXNKefuModel initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
