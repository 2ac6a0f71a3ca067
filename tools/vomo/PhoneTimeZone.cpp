#include "tools/vomo/PhoneTimeZone.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace vomo::tools {

namespace {

/// A zone name as the database spells them: no absolute path, no way out of the database's folder.
bool plausibleName(const std::string& zone) {
    if (zone.empty() || zone.front() == '/' || zone.find("..") != std::string::npos)
        return false;
    for (const char c : zone) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '/' || c == '_' || c == '-' || c == '+';
        if (!allowed)
            return false;
    }
    return true;
}

std::filesystem::path databaseFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
}

}  // namespace

std::string PhoneTimeZone::chosen(const std::string& option) {
    if (!option.empty())
        return option;
    const char* fromEnvironment = std::getenv("VOMO_TZ");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : kDefault;
}

std::optional<std::string> PhoneTimeZone::apply(const std::string& zone) {
    std::string value = zone;
    std::error_code error;
    if (!plausibleName(zone) || !std::filesystem::is_regular_file(databaseFolder() / zone, error)) {
        // Without the zone database (Debian's tzdata) the C library would take any name for UTC. The
        // default zone keeps China time all year, which a fixed rule states as well.
        if (zone != kDefault)
            return "no time zone called \"" + zone + "\" in the zone database (" + databaseFolder().string() +
                   ")";
        value = "CST-8";
    }
    setenv("TZ", value.c_str(), 1);
    tzset();
    return std::nullopt;
}

}  // namespace vomo::tools
