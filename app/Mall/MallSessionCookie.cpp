/*
 * Rebuilds the mall's Cookie header from the session cookies archived in user defaults. An
 * unreadable archive yields no cookies. The header keeps JSESSIONID only from the exact parent
 * domain, takes ppdig and ppinf from any domain containing it, and wraps each pair in semicolons.
 */
#include "app/Mall/MallSessionCookie.h"

#include "app/Network/AppConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"

namespace vomo {

std::vector<platform::net::Cookie> MallSessionCookie::savedCookies() {
    const auto data = platform::foundation::UserDefaults::standard().dataForKey("UserSessionCookies");
    if (!data) {
        return {};
    }
    auto cookies = platform::net::CookieArchive::unarchive(*data);
    return cookies ? std::move(*cookies) : std::vector<platform::net::Cookie>{};
}

std::string MallSessionCookie::headerValue(const std::vector<platform::net::Cookie>& cookies) {
    const std::string parent(AppConfig::kMallCookieDomain);
    std::string header;
    for (const platform::net::Cookie& cookie : cookies) {
        platform::foundation::logLine("RequestManager->getCookie->Cookiename=" + cookie.name +
                                      ",Cookievalue=" + cookie.value + ",domain=" + cookie.domain +
                                      ",path=" + cookie.path);
        // This is a substring test, so "shop.<parent>" passes while unrelated domains are skipped
        // after logging.
        if (cookie.domain.find(parent) == std::string::npos) {
            continue;
        }
        if (cookie.domain == parent && cookie.name == "JSESSIONID") {
            // Each pair carries its own leading and trailing semicolon, so two chosen cookies give
            // ";JSESSIONID=a;;ppdig=b;".
            header += ";JSESSIONID=" + cookie.value + ";";
        }
        if (cookie.name == "ppdig") {
            header += ";ppdig=" + cookie.value + ";";
        }
        if (cookie.name == "ppinf") {
            header += ";ppinf=" + cookie.value + ";";
        }
    }
    return header;
}

}  // namespace vomo
