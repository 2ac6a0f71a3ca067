#pragma once

#include <optional>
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
    /// The single-sign-on pages (VOMO_SSO_BASE_URL): a TLS address, as they take the shopper's password.
    static std::string ssoBaseUrl();
    /// Why the sign-on base address cannot be used, as the text to show at start; nothing when it can. It
    /// must be an https address, or plain http to this machine (the terminal driver's sample back end):
    /// anything else would send the shopper's password in clear.
    static std::optional<std::string> signOnAddressProblem();
    /// The mall back end (VOMO_MALL_BASE_URL).
    static std::string mallBaseUrl();
    /// The image store's folder of mall pictures (VOMO_MALL_IMAGE_BASE_URL), ending in "ecos_img/".
    static std::string mallImageBaseUrl();
    /// The version service (VOMO_VERSION_BASE_URL).
    static std::string versionBaseUrl();
    /// The version service's check address, ending in "?".
    static std::string versionCheckUrl();
    /// The chain's local-delivery web site (VOMO_LOCAL_WEB_BASE_URL), whose pages are meant for a browser.
    static std::string localWebBaseUrl();
    /// The web site's order list, which the app's own web page screen refuses to open.
    static std::string webOrderListUrl();

    /// The address of a picture a reply names: a path that already holds "http://" or "https://" is used
    /// unchanged, any other is appended to the image CDN base.
    static std::string imageUrl(std::string_view path);

    /// The address of a picture a mall reply names, by the rule of `imageUrl` on the mall image base: a path
    /// holding "http://" or "https://" is used unchanged, any other is appended to the base.
    static std::string mallImageUrl(std::string_view path);

    /// The domain the back end hosts share, with its leading dot: the session cookies the mall takes over
    /// from the sign-on login are those under it.
    static constexpr std::string_view kMallCookieDomain = ".vomo.example";

    /// The triple-DES key shared with the back end for the device code (24 ASCII characters).
    static constexpr std::string_view kDeviceCodeKey = "VomoTavik2015O2OClientKy";

    // Keys and ids the outside services issued for this app.
    static constexpr std::string_view kStatisticsAppId = "5a3f09c1d2";
    static constexpr std::string_view kAMapApiKey = "3f1c9a7e5b2d4068a1e9c7b5d3f10246";
    /// The map service key for the second bundle identifier, and for the app's own.
    static constexpr std::string_view kSecondBundleIdentifier = "com.vomo.app.enterprise";
    static constexpr std::string_view kBaiduMapKeySecond = "Qx7LmN2pRt5VwY8zA3bC6dEf";
    static constexpr std::string_view kBaiduMapKeyApp = "Hk4JmP9sTu2XyZ5aB8cD1eFg";
    static constexpr std::string_view kWechatAppId = "wx5e8c2a9f1d3b7046";
    static constexpr std::string_view kWechatAppDescription = "rorerezoda";
    static constexpr std::string_view kWechatAppSecret = "9c4e1a7f3b8d2e6a0f5c9b3d7e1a4f8c";
    static constexpr std::string_view kShareAppKey = "56f2a9c8e1b7d3a4c6e8f0b2";
    static constexpr std::string_view kShareDefaultUrl = "http://www.vomo.example/";
    static constexpr std::string_view kChatSiteId = "vm_1000";
    /// The id the single-sign-on service issued to this app.
    static constexpr std::string_view kSsoAppId = "9A3F6C1E7B2D48E05C9B1A7F3E6D2C84";
    static constexpr std::string_view kChatServiceKey = "4F2A9C1E-7B3D-4E8A-9C5F-1D2B3A4C5E6F";
};

}  // namespace vomo
