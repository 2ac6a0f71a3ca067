/*
 * Runs one version check over an HTTP client that the object owns. The query is built from the
 * caller's texts, the model name looked up from the machine name, and an installation identifier
 * read from or saved to the keychain under the build. The query is appended to the given address,
 * the whole address is escaped once more, and the request goes out with the object's timeout,
 * ignoring the local cache. The reply body goes through a size-bounded JSON decoder, and only a
 * JSON object is passed on as a value.
 */
#include "app/Network/VOMOHTTPRequest.h"

#include <map>
#include <nlohmann/json.hpp>

#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestEncoder.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"

namespace vomo {

namespace pf = platform::foundation;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

/// The installation identifier of this build: the one kept in the keychain, or the vendor identifier,
/// which is then kept for the next check (a failed write is only logged by the keychain).
std::string installationIdentifier(const std::string& build) {
    std::optional<std::string> kept =
        pf::Keychain::passwordForService(build, VOMOHTTPRequest::kKeychainAccount);
    // An empty kept value is treated as missing, so it is replaced by the vendor identifier.
    if (kept.has_value() && !kept->empty()) {
        return *kept;
    }
    std::string vendor = pf::Device::current().identifierForVendor.value_or("");
    // With no vendor identifier nothing is written, so this check sends an empty idfa and the next
    // check tries again.
    if (!vendor.empty()) {
        pf::Keychain::setPassword(vendor, build, VOMOHTTPRequest::kKeychainAccount);
    }
    return vendor;
}

std::string withoutSpaces(std::string text) {
    // Model names such as "iPhone 6 Plus" become "iPhone6Plus" before they go into the query.
    std::erase(text, ' ');
    return text;
}

}  // namespace

std::shared_ptr<VOMOHTTPRequest> VOMOHTTPRequest::manager() {
    // Each call returns a separate object, so two checks never share a client or a timeout.
    return std::make_shared<VOMOHTTPRequest>();
}

VOMOHTTPRequest::VOMOHTTPRequest() : client_(std::make_unique<platform::net::HttpClient>()) {
    client_->setAcceptableContentTypes({});
}

VOMOHTTPRequest::~VOMOHTTPRequest() = default;

std::string VOMOHTTPRequest::modelNameForMachine(std::string_view machine) {
    // Built once on first use. std::less<> lets find take the string_view directly, without making
    // a string.
    static const std::map<std::string, std::string, std::less<>> kModels = {
        {"iPhone1,1", "iPhone 2G"},   {"iPhone1,2", "iPhone 3G"},      {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},    {"iPhone3,2", "iPhone 4"},       {"iPhone3,3", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},   {"iPhone5,1", "iPhone 5"},       {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5c"},   {"iPhone5,4", "iPhone 5c"},      {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"},   {"iPhone7,1", "iPhone 6 Plus"},  {"iPhone7,2", "iPhone 6"},
        {"iPhone8,1", "iPhone 6s"},   {"iPhone8,2", "iPhone 6s Plus"}, {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"}, {"iPod3,1", "iPod Touch 3G"},    {"iPod4,1", "iPod Touch 4G"},
        {"iPod5,1", "iPod Touch 5G"}, {"iPad1,1", "iPad 1G"},          {"iPad2,1", "iPad 2"},
        {"iPad2,2", "iPad 2"},        {"iPad2,3", "iPad 2"},           {"iPad2,4", "iPad 2"},
        {"iPad2,5", "iPad Mini 1G"},  {"iPad2,6", "iPad Mini 1G"},     {"iPad2,7", "iPad Mini 1G"},
        {"iPad3,1", "iPad 3"},        {"iPad3,2", "iPad 3"},           {"iPad3,3", "iPad 3"},
        {"iPad3,4", "iPad 4"},        {"iPad3,5", "iPad 4"},           {"iPad3,6", "iPad 4"},
        {"iPad4,1", "iPad Air"},      {"iPad4,2", "iPad Air"},         {"iPad4,3", "iPad Air"},
        {"iPad4,4", "iPad Mini 2G"},  {"iPad4,5", "iPad Mini 2G"},     {"iPad4,6", "iPad Mini 2G"},
        {"i386", "iPhone Simulator"}, {"x86_64", "iPhone Simulator"},
    };
    auto found = kModels.find(machine);
    // Unknown machines, such as "iPhone9,1", pass through unchanged.
    return found != kModels.end() ? found->second : std::string(machine);
}

std::string VOMOHTTPRequest::iphoneType() const {
    return modelNameForMachine(pf::Device::current().machine);
}

void VOMOHTTPRequest::requestVersionInfoByAppKey(const Text& appKey, const Text& sdkVersion,
                                                 const Text& appVersion, const Text& osVersion,
                                                 const Text& build, const Text& screen,
                                                 const Text& /*deviceModel*/, const Text& /*idfa*/,
                                                 const std::string& url, Completion completion) {
    std::string model = withoutSpaces(iphoneType());
    // An absent build uses the text "(null)" as the keychain service name.
    std::string identifier = installationIdentifier(build.value_or("(null)"));
    pf::logLine("deviceModel :" + model);

    // Each value is escaped on its own, so that none can add a parameter; the names and delimiters of the
    // query need no escaping.
    auto value = [](const Text& text) { return RequestEncoder::escapeValue(text.value_or("(null)")); };
    // Absent texts are sent as "(null)". deviceModel carries the spaceless model and idfa carries
    // the installation identifier, whatever the caller passed for them.
    std::string query = "appKey=" + value(appKey) + "&sdkVersion=" + value(sdkVersion) +
                        "&appVersion=" + value(appVersion) + "&osVersion=" + value(osVersion) +
                        "&build=" + value(build) + "&screen=" + value(screen) +
                        "&deviceModel=" + value(model) + "&idfa=" + value(identifier);
    pf::logLine("requestVersionInfoByAppKey->params :" + query);
    // The query is appended as is, so url must already end with its own "?" or separator.
    std::string address = url + query;
    pf::logLine("requestVersionInfoByAppKey->urlStr :" + address);

    HttpRequest request;
    // The whole address, which already holds escaped values, is escaped again here on top of the
    // per-value escaping.
    request.url = pf::percentEscape(address);
    request.timeoutSeconds = timeoutSeconds_;
    request.ignoreLocalCache = true;
    client_->send(std::move(request),
                  [completion = std::move(completion)](const HttpResponse& response,
                                                       const std::optional<pf::Error>& error) {
                      // An empty body goes up with the transport error, which may itself be absent
                      // when the reply was successful but empty.
                      if (response.body.empty()) {
                          completion(pf::absentValue(), error);
                          return;
                      }
                      nlohmann::json reply;
                      // A parse failure and non-object JSON, such as an array or a number, both
                      // become null.
                      if (!ReplyDecoder::parseBounded(response.body, reply) || !reply.is_object()) {
                          reply = nullptr;
                      }
                      pf::logLine("resultDic " + pf::description(reply));
                      // Once a body has arrived, any transport error is dropped and the caller
                      // sees only the parsed value or null.
                      completion(reply, std::nullopt);
                  });
}

}  // namespace vomo
