/*
 * Either takes a back end that already runs at a given address, or starts the sample BackendServer
 * in this process on a port the system picks, with its database under the app's data folder. The
 * resulting base address is exported through environment variables so the app's configuration
 * finds it. close runs from open and from the destructor, so opening again stops any server
 * started earlier. passTime and manualSecondsSince1970 act only on an in-process server; passTime
 * collects fractions of a second for its whole-second clock.
 */
#include "tools/vomo/BackendConnection.h"

#include <cstdint>
#include <cstdlib>

#include "platform/foundation/Container.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/SmsOutbox.h"

namespace vomo::tools {

BackendConnection::BackendConnection() = default;

BackendConnection::~BackendConnection() {
    close();
}

std::optional<platform::foundation::Error> BackendConnection::open(const std::string& url, bool manualClock) {
    // Stops a server from an earlier open first, so at most one in-process server exists per
    // connection.
    close();
    if (!url.empty()) {
        baseUrl_ = url.back() == '/' ? url : url + "/";
        return std::nullopt;
    }
    auto server = std::make_unique<BackendServer>();
    BackendServer::Options options;
    options.dataDir = (platform::foundation::Container::home() / kDataFolder).string();
    // Port 0 lets the system pick a free port; the real address is read back from the server after
    // start.
    options.port = 0;
    options.manualClock = manualClock;
    if (auto error = server->start(options))
        return error;
    baseUrl_ = server->baseUrl();
    // server_ is set only after a successful start, so a failed start leaves inProcess() false.
    server_ = std::move(server);
    return std::nullopt;
}

void BackendConnection::pointAppAtIt() const {
    for (const char* variable :
         {"VOMO_BASE_URL", "VOMO_SSO_BASE_URL", "VOMO_VERSION_BASE_URL", "VOMO_MALL_BASE_URL"})
        setenv(variable, baseUrl_.c_str(), 1);
    setenv("VOMO_IMAGE_BASE_URL", (baseUrl_ + "o2o_img/").c_str(), 1);
    setenv("VOMO_MALL_IMAGE_BASE_URL", (baseUrl_ + "ecos_img/").c_str(), 1);
}

void BackendConnection::passTime(double seconds) {
    // The negated test also turns away NaN, which `seconds <= 0` would let through.
    if (!server_ || !(seconds > 0))
        return;
    unpassed_ += seconds;
    // Only whole seconds reach the clock, and the fraction waits for later calls: passTime(0.4)
    // advances 0 and keeps 0.4; a following passTime(0.7) makes 1.1, advances 1 and keeps 0.1.
    const auto whole = static_cast<std::int64_t>(unpassed_);
    unpassed_ -= static_cast<double>(whole);
    server_->clock().advance(whole);
}

std::optional<double> BackendConnection::manualSecondsSince1970() const {
    if (!server_ || !server_->clock().isManual())
        return std::nullopt;
    return static_cast<double>(server_->clock().now());
}

void BackendConnection::close() {
    if (server_) {
        server_->stop();
        server_.reset();
    }
}

}  // namespace vomo::tools

namespace vomo::tools {

std::optional<std::string> BackendConnection::lastTextTo(const std::string& mobile) const {
    if (!server_)
        return std::nullopt;
    // Reads the outbox straight from the in-process server's database; a remote back end gives
    // nothing.
    return SmsOutbox(server_->database()).lastText(mobile);
}

}  // namespace vomo::tools
