#include "app/Models/Utils.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/Models/DatePattern.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Text.h"
#include "platform/services/LocationCoordinate.h"

namespace vomo {

std::string Utils::convertNumberToString(std::optional<double> number) {
    return number ? platform::foundation::priceText(*number) : std::string();
}

std::string Utils::md5(std::string_view text) {
    return platform::foundation::Digest::md5HexUpper(text);
}

std::string Utils::sha1(std::string_view text) {
    return platform::foundation::Digest::sha1Hex(text);
}

std::int32_t Utils::distanceBetweenOrderByLat1(double lat1, double lat2, double lng1, double lng2) {
    // A coordinate that is not a number (a broken reading) has no distance, and must never reach the
    // integer conversion.
    if (!std::isfinite(lat1) || !std::isfinite(lat2) || !std::isfinite(lng1) || !std::isfinite(lng2)) {
        return 0;
    }
    const double metres = platform::services::distanceInMeters({lat1, lng1}, {lat2, lng2});
    return static_cast<std::int32_t>(metres);  // at most half the equator, well inside 32 bits
}

std::string Utils::flattenHTML(std::string html, bool trimWhiteSpace) {
    // The scan runs over the original text while removals apply to the working copy, so a tag that the
    // scan meets again after it has gone removes nothing more.
    const std::string original = html;
    std::size_t position = 0;
    while (position < original.size()) {
        const std::size_t open = original.find('<', position);
        if (open == std::string::npos) {
            break;
        }
        std::size_t close = original.find('>', open);
        if (close == std::string::npos) {
            close = original.size();
        }
        const std::string tag = original.substr(open, close - open) + ">";
        for (std::size_t at = html.find(tag); at != std::string::npos; at = html.find(tag, at)) {
            html.erase(at, tag.size());
        }
        position = close;
    }
    if (trimWhiteSpace) {
        html = platform::foundation::trimWhitespaceAndNewlines(html);
    }
    return html;
}

std::string Utils::parseURLParamsWithParamName(std::string_view name, std::string_view url) {
    // The name goes into the pattern as it is; a name that makes the pattern invalid finds nothing.
    const std::string pattern = "(^|&|\\?)+" + std::string(name) + "=+([^&|#]*)";
    try {
        const std::regex re(pattern, std::regex::ECMAScript | std::regex::icase);
        std::match_results<std::string_view::const_iterator> match;
        if (std::regex_search(url.begin(), url.end(), match, re)) {
            return match[2].str();
        }
    } catch (const std::regex_error&) {
    }
    return "";
}

std::string Utils::dictionaryToJson(const nlohmann::json& dictionary) {
    return dictionary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> Utils::getDateWithDateString(std::string_view date, std::string_view inputFormat,
                                                        std::string_view outFormat) {
    const auto parsed = DatePattern::parse(date, inputFormat);
    return parsed ? DatePattern::format(*parsed, outFormat) : std::nullopt;
}

std::string Utils::getImageTypeWithImageName(std::string_view imageName) {
    const std::size_t dot = imageName.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(imageName.substr(dot));
}

}  // namespace vomo
