#include "app/Network/AppConfig.h"

#include <cstdlib>

namespace vomo {

namespace {

std::string baseFromEnvironment(const char* variable, const char* compiledIn) {
    const char* value = std::getenv(variable);
    std::string base = (value != nullptr && *value != '\0') ? value : compiledIn;
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    return base;
}

}  // namespace

std::string AppConfig::baseUrl() {
    return baseFromEnvironment("VOMO_BASE_URL", "http://o2o.vomo.example/");
}

std::string AppConfig::imageBaseUrl() {
    return baseFromEnvironment("VOMO_IMAGE_BASE_URL", "http://img.vomo.example/");
}

std::string AppConfig::ssoBaseUrl() {
    return baseFromEnvironment("VOMO_SSO_BASE_URL", "http://sso.vomo.example/");
}

std::string AppConfig::mallBaseUrl() {
    return baseFromEnvironment("VOMO_MALL_BASE_URL", "http://mall.vomo.example/");
}

std::string AppConfig::versionBaseUrl() {
    return baseFromEnvironment("VOMO_VERSION_BASE_URL", "http://version.vomo.example/");
}

std::string AppConfig::versionCheckUrl() {
    return versionBaseUrl() + "QK_AppVersion/system/appUpgradedVersion/checkVersion.do?";
}

std::string AppConfig::localWebBaseUrl() {
    return baseFromEnvironment("VOMO_LOCAL_WEB_BASE_URL", "http://m.vomo.example/");
}

std::string AppConfig::webOrderListUrl() {
    return localWebBaseUrl() + "wap/myordernew.html";
}

std::string AppConfig::imageUrl(std::string_view path) {
    if (path.find("http://") != std::string_view::npos || path.find("https://") != std::string_view::npos) {
        return std::string(path);
    }
    return imageBaseUrl() + std::string(path);
}

}  // namespace vomo
