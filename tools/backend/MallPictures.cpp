#include "tools/backend/MallPictures.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/backend/BackendRequest.h"

namespace vomo::tools {

namespace {

constexpr std::string_view kMallHostMarker = "{host}";

/// Where the marker stands in a whole address on it ("http://{host}/…"); npos for any other text.
std::size_t mallHostMarkerAt(const std::string& text) {
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (text.compare(0, scheme.size(), scheme) == 0 &&
            text.compare(scheme.size(), kMallHostMarker.size(), kMallHostMarker) == 0)
            return scheme.size();
    }
    return std::string::npos;
}

// Only the marker directly after the scheme is replaced; another "{host}" later in the same text
// stays.
void fillMallHost(nlohmann::json& value, const std::string& host) {
    if (value.is_string()) {
        auto& text = value.get_ref<std::string&>();
        if (const auto at = mallHostMarkerAt(text); at != std::string::npos)
            text.replace(at, kMallHostMarker.size(), host);
    } else if (value.is_structured()) {
        // Iterating a structured value visits array elements and object values, never object keys,
        // so keys are not rewritten.
        for (nlohmann::json& element : value)
            fillMallHost(element, host);
    }
}

}  // namespace

void MallPictures::fillHost(nlohmann::json& reply, const BackendRequest& request) {
    fillMallHost(reply, request.host.empty() ? std::string("127.0.0.1") : request.host);
}

}  // namespace vomo::tools
