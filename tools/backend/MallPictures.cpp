#include "tools/backend/MallPictures.h"

#include <nlohmann/json.hpp>

#include "tools/backend/BackendRequest.h"

namespace vomo::tools {

std::string MallPictures::path(std::string stored, const BackendRequest& request) {
    const std::string marker = "{host}";
    if (const auto at = stored.find(marker); at != std::string::npos)
        stored.replace(at, marker.size(), request.host.empty() ? "127.0.0.1" : request.host);
    return stored;
}

void MallPictures::fixColumn(nlohmann::json& rows, const std::string& key, const BackendRequest& request) {
    for (nlohmann::json& row : rows) {
        if (row.is_object() && row.contains(key) && row[key].is_string())
            row[key] = path(row[key].get<std::string>(), request);
    }
}

}  // namespace vomo::tools
