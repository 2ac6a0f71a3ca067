#include "platform/net/Cookie.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

bool Cookie::sameIdentity(const Cookie& other) const {
    auto lowerEqual = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    return name == other.name && path == other.path && lowerEqual(domain, other.domain);
}

}  // namespace platform::net
