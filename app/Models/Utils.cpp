#include "app/Models/Utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocationCoordinate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchEvent.h"
#include "platform/ui/View.h"

namespace vomo {

std::string Utils::convertNumberToString(std::optional<double> number) {
    return number ? platform::foundation::priceText(*number) : std::string();
}

std::optional<platform::ui::IndexPath> Utils::findIndexPathForTableView(
    const platform::ui::TableView& tableView, const platform::ui::View* sender) {
    const double version =
        platform::foundation::doubleValue(platform::foundation::Device::current().systemVersion);
    if (sender == nullptr || version < 7) {
        return std::nullopt;
    }
    const platform::ui::View* ancestor = sender;
    for (int level = version < 8 ? 3 : 2; level > 0 && ancestor != nullptr; --level) {
        ancestor = ancestor->superview();
    }
    const auto* cell = dynamic_cast<const platform::ui::TableViewCell*>(ancestor);
    if (cell == nullptr) {
        return std::nullopt;
    }
    return tableView.indexPathForCell(cell);
}

std::optional<platform::ui::IndexPath> Utils::findIndexPathWithView(const platform::ui::TableView& tableView,
                                                                    const platform::ui::TouchEvent& event) {
    return tableView.indexPathForRowAtPoint(event.locationInView(&tableView));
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

void Utils::showViewSlowly(platform::ui::View& view, double duration) {
    view.setAlpha(0);
    platform::ui::View::animateWithDuration(duration, [&view] { view.setAlpha(1); });
}

void Utils::imitateIOS7AlertViewAnimationWithView(platform::ui::View& view, double dur) {
    platform::ui::LayerAnimation pop;
    pop.keyPath = "transform";
    pop.duration = dur;
    pop.values = {1.2, 1.05, 1.0};
    pop.keyTimes = {0, 0.5, 1};
    pop.fillMode = platform::ui::LayerAnimation::FillMode::Forwards;
    pop.removedOnCompletion = false;
    // Added without a key, as a pop nobody needs to find again; "" stands for that.
    view.layer().addAnimation(pop, "");
}

std::string Utils::parseURLParamsWithParamName(std::string_view name, std::string_view url) {
    // The search the pattern (^|&|\?)+name=+([^&|#]*) describes, written out: the first place where the
    // name (ignoring ASCII case) starts the text or follows "&" or "?", and is followed by at least one
    // "="; the value runs to the next "&", "|" or "#". A regular-expression engine would recurse once per
    // character of the value and overflow the stack on a long address.
    auto equalsIgnoringCase = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (std::size_t at = 0; at + name.size() < url.size(); ++at) {
        if (at != 0 && url[at - 1] != '&' && url[at - 1] != '?') {
            continue;
        }
        if (!std::equal(name.begin(), name.end(), url.begin() + static_cast<std::ptrdiff_t>(at),
                        equalsIgnoringCase)) {
            continue;
        }
        std::size_t value = at + name.size();
        if (url[value] != '=') {
            continue;
        }
        while (value < url.size() && url[value] == '=') {
            ++value;
        }
        const std::size_t end = url.find_first_of("&|#", value);
        return std::string(
            url.substr(value, end == std::string_view::npos ? std::string_view::npos : end - value));
    }
    return "";
}

std::string Utils::dictionaryToJson(const nlohmann::json& dictionary) {
    return dictionary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> Utils::getDateWithDateString(std::string_view date, std::string_view inputFormat,
                                                        std::string_view outFormat) {
    const auto seconds = platform::foundation::DateFormatter(std::string(inputFormat)).dateFromString(date);
    if (!seconds) {
        return std::nullopt;
    }
    return platform::foundation::DateFormatter(std::string(outFormat)).stringFromDate(*seconds);
}

std::string Utils::getImageTypeWithImageName(std::string_view imageName) {
    const std::size_t dot = imageName.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(imageName.substr(dot));
}

}  // namespace vomo
