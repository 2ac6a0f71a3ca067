#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vomo::tools {

struct BackendRequest;

/// The mall's stored picture addresses as the app gets them. A picture is stored as a path relative to the
/// mall's picture folder (the app puts its mall picture base in front) or as a whole address of this
/// server, "http://{host}/ecos_img/…", whose host only the request knows.
class MallPictures {
  public:
    /// Every text of `reply`, at any depth, that is a whole address on "{host}" gets the server as the app
    /// reached it (the request's Host, 127.0.0.1 without one). Other texts stay as they are.
    static void fillHost(nlohmann::json& reply, const BackendRequest& request);
};

}  // namespace vomo::tools
