/*
 * Builds a form body: fields sorted by key, each key and value percent-encoded, joined as
 * key=value pairs separated by '&'.
 */
#include "platform/net/FormEncoding.h"

#include <algorithm>

namespace platform::net {

std::string FormEncoding::escapeUnreserved(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Only letters, digits and -._~ pass through; any other byte, including each UTF-8 byte,
        // becomes %XX in upper-case hex, so a space gives %20.
        bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                    (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string FormEncoding::encode(std::vector<std::pair<std::string, std::string>> fields) {
    // A stable sort on the key alone: repeated keys keep their given order, while the order of
    // distinct keys stops mattering.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty()) {
            body += '&';
        }
        body += escapeUnreserved(key);
        body += '=';
        body += escapeUnreserved(value);
    }
    return body;
}

}  // namespace platform::net
