#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/Network/RequestManager.h"

namespace platform::net {
class HttpClient;
}

namespace vomo {

/// The version check: asks the version service (not the shopping back end) whether a newer version of
/// the app exists and hands the parsed reply back. One object per check, kept by its caller while the
/// check runs; it owns its own HTTP client, and destroying it drops the check and its completion.
class VOMOHTTPRequest {
  public:
    /// A new object; there is no shared instance.
    static std::shared_ptr<VOMOHTTPRequest> manager();

    VOMOHTTPRequest();
    ~VOMOHTTPRequest();
    VOMOHTTPRequest(const VOMOHTTPRequest&) = delete;
    VOMOHTTPRequest& operator=(const VOMOHTTPRequest&) = delete;

    /// The phone's model name from its machine name (`uname`), by the table of known machines; any other
    /// machine name is returned unchanged.
    std::string iphoneType() const;
    /// The table behind `iphoneType`.
    static std::string modelNameForMachine(std::string_view machine);

    /// Sends the check: the query of the eight values (the model and the installation identifier in place
    /// of `deviceModel` and `idfa`, which are not used) appended to `url`, escaped twice, as a GET that
    /// ignores cached replies. The completion runs once on the main loop: (nil, error) when nothing came
    /// back, otherwise (the parsed object, or nil when the body is not a JSON object, and no error).
    void requestVersionInfoByAppKey(const Text& appKey, const Text& sdkVersion, const Text& appVersion,
                                    const Text& osVersion, const Text& build, const Text& screen,
                                    const Text& deviceModel, const Text& idfa, const std::string& url,
                                    Completion completion);

    /// The keychain account under which the installation identifier is kept (the service is the build).
    static constexpr const char* kKeychainAccount = "UUID";
    /// How long the check waits for the service (10 seconds unless a test shortens it).
    void setTimeoutInterval(double seconds) { timeoutSeconds_ = seconds; }

  private:
    std::unique_ptr<platform::net::HttpClient> client_;
    double timeoutSeconds_ = 10;
};

}  // namespace vomo
