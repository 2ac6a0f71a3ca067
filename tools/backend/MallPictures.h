#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace vomo::tools {

struct BackendRequest;

/// The mall's stored picture paths as the app gets them.
class MallPictures {
  public:
    /// "{host}" in a whole address becomes this server as the app reached it; a relative path stays
    /// relative (the app puts its mall picture base in front).
    static std::string path(std::string stored, const BackendRequest& request);
    /// `path` applied to the text under `key` of each row of `rows` (a row without one is left alone).
    static void fixColumn(nlohmann::json& rows, const std::string& key, const BackendRequest& request);
};

}  // namespace vomo::tools
