#pragma once

#include <string>
#include <string_view>

namespace vomo {

/// The app's compiled-in configuration: the addresses of the back ends it talks to, the image CDN and the
/// keys it shares with outside services. Every base address can be overridden by an environment variable
/// (read on each call) so that tests and the terminal driver can point the app at a server on 127.0.0.1.
/// Every base address ends in "/"; an override without one gets it appended.
class AppConfig {
  public:
    /// The local-delivery back end (VOMO_BASE_URL); also the base of the chain's information and logout
    /// pages.
    static std::string baseUrl();
    /// The image CDN that replies name pictures relative to (VOMO_IMAGE_BASE_URL).
    static std::string imageBaseUrl();
    /// The single-sign-on pages (VOMO_SSO_BASE_URL).
    static std::string ssoBaseUrl();
    /// The mall back end (VOMO_MALL_BASE_URL).
    static std::string mallBaseUrl();
    /// The version service (VOMO_VERSION_BASE_URL).
    static std::string versionBaseUrl();
    /// The version service's check address, ending in "?".
    static std::string versionCheckUrl();

    /// The address of a picture a reply names: a path that already holds "http://" or "https://" is used
    /// unchanged, any other is appended to the image CDN base.
    static std::string imageUrl(std::string_view path);

    /// The triple-DES key shared with the back end for the device code (24 ASCII characters).
    static constexpr std::string_view kDeviceCodeKey = "VomoTavik2015O2OClientKy";
    /// The application key the version service issued for this app.
    static constexpr std::string_view kVersionAppKey = "v201506180001";
};

}  // namespace vomo
