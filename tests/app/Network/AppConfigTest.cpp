/*
 * Checks how AppConfig builds its server addresses. Each base address comes from an environment
 * variable when set, or else from a compiled-in value, and always ends in '/'. The sign-on address
 * must use TLS unless it points at this machine. Image, version check and web order addresses are
 * derived from those bases. ScopedEnv changes one variable per scope and puts back its earlier
 * value, so cases cannot leak into each other.
 */
#include "app/Network/AppConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vomo {
namespace {

/// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
  public:
    // Copies the old value before setenv, because the pointer getenv returned may not survive the
    // change. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores the copied value, or unsets the variable if it was not set before.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the caller's name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AppConfigTest, BaseAddressesFollowTheirEnvironmentVariablesAndEndInSlash) {
    struct Case {
        const char* variable;
        std::string (*read)();
        const char* compiledInScheme;
    };
    // The sign-on pages take the password: TLS. The back end's base is a plain http address.
    const std::vector<Case> cases = {{"VOMO_BASE_URL", &AppConfig::baseUrl, "http://"},
                                     {"VOMO_IMAGE_BASE_URL", &AppConfig::imageBaseUrl, "http://"},
                                     {"VOMO_SSO_BASE_URL", &AppConfig::ssoBaseUrl, "https://"},
                                     {"VOMO_MALL_BASE_URL", &AppConfig::mallBaseUrl, "http://"},
                                     {"VOMO_MALL_IMAGE_BASE_URL", &AppConfig::mallImageBaseUrl, "http://"},
                                     {"VOMO_VERSION_BASE_URL", &AppConfig::versionBaseUrl, "http://"},
                                     {"VOMO_LOCAL_WEB_BASE_URL", &AppConfig::localWebBaseUrl, "http://"}};
    for (const Case& c : cases) {
        {
            ScopedEnv env(c.variable, nullptr);
            std::string compiledIn = c.read();
            // rfind at position 0 tests only for the prefix, so the scheme must start the address.
            EXPECT_EQ(compiledIn.rfind(c.compiledInScheme, 0), 0u) << c.variable;
            EXPECT_EQ(compiledIn.back(), '/') << c.variable;
        }
        {
            ScopedEnv env(c.variable, "http://127.0.0.1:8080");
            // An override without a trailing slash gets one appended, and one that already ends in
            // '/' is kept as is.
            EXPECT_EQ(c.read(), "http://127.0.0.1:8080/") << c.variable;
        }
        {
            ScopedEnv env(c.variable, "http://127.0.0.1:9/base/");
            EXPECT_EQ(c.read(), "http://127.0.0.1:9/base/") << c.variable;
        }
    }
}

TEST(AppConfigTest, SignOnAddressMustBeTlsUnlessItIsThisMachine) {
    struct Case {
        const char* override;  // nullptr: the compiled-in address
        bool accepted;
    };
    const Case cases[] = {
        {nullptr, true},
        {"https://sso.other.example/", true},
        {"http://127.0.0.1:40215/", true},
        {"http://127.8.9.10:1/", true},
        {"http://localhost:8080", true},
        {"http://[::1]:8080/", true},
        {"HTTP://LOCALHOST/", true},
        {"http://sso.vomo.example/", false},
        {"http://10.0.0.2:8080/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://localhost.evil.example/", false},
        {"http://user@evil.example/", false},
        {"ftp://127.0.0.1/", false},
        {"https://", false},
        {"not an address", false},
    };
    for (const Case& c : cases) {
        ScopedEnv env("VOMO_SSO_BASE_URL", c.override);
        const auto problem = AppConfig::signOnAddressProblem();
        EXPECT_EQ(!problem.has_value(), c.accepted) << (c.override ? c.override : "compiled in");
        if (problem) {
            // The message names the variable and its current value and says an https address is
            // required.
            EXPECT_NE(problem->find("VOMO_SSO_BASE_URL=" + AppConfig::ssoBaseUrl()), std::string::npos);
            EXPECT_NE(problem->find("must be an https address"), std::string::npos);
        }
    }
}

TEST(AppConfigTest, VersionCheckAddressEndsInAQuestionMark) {
    ScopedEnv env("VOMO_VERSION_BASE_URL", "http://127.0.0.1:7/");
    // The check path ends in '?' so parameters can be appended directly.
    EXPECT_EQ(AppConfig::versionCheckUrl(),
              "http://127.0.0.1:7/QK_AppVersion/system/appUpgradedVersion/checkVersion.do?");
}

TEST(AppConfigTest, WebOrderListIsOnTheLocalDeliveryWebSite) {
    ScopedEnv env("VOMO_LOCAL_WEB_BASE_URL", "http://127.0.0.1:7");
    // A base without a trailing slash gets one before the page path.
    EXPECT_EQ(AppConfig::webOrderListUrl(), "http://127.0.0.1:7/wap/myordernew.html");
}

TEST(AppConfigTest, ImagePathsAreAppendedToTheCdnUnlessAlreadyAbsolute) {
    ScopedEnv env("VOMO_IMAGE_BASE_URL", "http://img.test/");
    // The path is appended as given, so a leading slash gives a double slash. A path containing an
    // http or https address anywhere, even after other text, is returned unchanged, and an empty
    // path gives the base alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"goods/1.jpg", "http://img.test/goods/1.jpg"},
        {"/goods/1.jpg", "http://img.test//goods/1.jpg"},
        {"http://cdn.other/x.png", "http://cdn.other/x.png"},
        {"https://cdn.other/x.png", "https://cdn.other/x.png"},
        {"see http://a/b", "see http://a/b"},
        {"", "http://img.test/"},
    };
    for (const auto& [path, url] : cases) {
        EXPECT_EQ(AppConfig::imageUrl(path), url) << path;
    }
}

TEST(AppConfigTest, MallPicturesGoUnderTheirOwnFolderUnlessTheyAreWholeAddresses) {
    {
        ScopedEnv env("VOMO_MALL_IMAGE_BASE_URL", nullptr);
        const std::string base = AppConfig::mallImageBaseUrl();
        // The compiled-in mall base ends in "ecos_img/" and is not the general image base.
        EXPECT_TRUE(base.ends_with("ecos_img/")) << base;
        EXPECT_NE(base, AppConfig::imageBaseUrl());
    }
    // The override has no trailing slash, yet the built addresses get one before the picture path.
    ScopedEnv env("VOMO_MALL_IMAGE_BASE_URL", "http://img.test/ecos_img");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"goods/1.jpg", "http://img.test/ecos_img/goods/1.jpg"},
        {"http://cdn.other/x.png", "http://cdn.other/x.png"},
        // A secure address is a whole address too: a base in front of it would name no picture.
        {"https://cdn.other/x.png", "https://cdn.other/x.png"},
    };
    for (const auto& [path, url] : cases) {
        EXPECT_EQ(AppConfig::mallImageUrl(path), url) << path;
    }
    EXPECT_EQ(AppConfig::kMallCookieDomain, ".vomo.example");
}

TEST(AppConfigTest, SharedKeysHaveTheirAgreedShapes) {
    // The device code key is 24 characters long.
    EXPECT_EQ(AppConfig::kDeviceCodeKey.size(), 24u);
}

}  // namespace
}  // namespace vomo
