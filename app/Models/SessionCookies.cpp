/*
 * Keeps the shared cookie store's cookies across launches by archiving them into the user defaults
 * and reading them back. save writes the whole store, while load and remove both read the archive
 * through one helper, so a missing or unreadable archive makes them do nothing.
 */
#include "app/Models/SessionCookies.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/CookieArchive.h"
#include "platform/net/CookieStore.h"

namespace vomo {

namespace foundation = platform::foundation;

namespace {
constexpr const char* kSavedSessionCookiesKey = "UserSessionCookies";

// The cookies archived under "UserSessionCookies"; none when nothing (or nothing readable) is archived. An
// archive that cannot be read is logged: the shopper finds the session ended and the log says why.
std::vector<platform::net::Cookie> archivedSessionCookies() {
    auto& defaults = foundation::UserDefaults::standard();
    const auto data = defaults.dataForKey(kSavedSessionCookiesKey);
    if (!data) {
        // dataForKey gave nothing. A value of another kind under the key is logged, while an
        // absent key passes silently.
        if (foundation::isPresent(defaults.objectForKey(kSavedSessionCookiesKey))) {
            foundation::logLine("AppDelegate: the archived session cookies are not data, dropped");
        }
        return {};
    }
    auto cookies = platform::net::CookieArchive::unarchive(*data);
    if (!cookies) {
        foundation::logLine("AppDelegate: unreadable archive of session cookies (" +
                            std::to_string(data->size()) + " bytes), dropped");
        return {};
    }
    return std::move(*cookies);
}
}  // namespace

void SessionCookies::save() {
    auto& defaults = foundation::UserDefaults::standard();
    // The whole store is archived, not only the login cookies, so load later restores every cookie
    // it held at this moment.
    defaults.setData(platform::net::CookieArchive::archive(platform::net::CookieStore::shared().cookies()),
                     kSavedSessionCookiesKey);
    defaults.synchronize();
}

void SessionCookies::load() {
    for (const auto& cookie : archivedSessionCookies()) {
        platform::net::CookieStore::shared().setCookie(cookie);
    }
}

void SessionCookies::remove() {
    // Deletes, one by one, the cookies read from the archive; a cookie set in the store after the
    // last save is not in that list.
    for (const auto& cookie : archivedSessionCookies()) {
        platform::net::CookieStore::shared().deleteCookie(cookie);
    }
}

}  // namespace vomo
