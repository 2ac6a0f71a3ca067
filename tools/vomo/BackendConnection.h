#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"

namespace vomo::tools {

class BackendServer;

/// The back end the driver's app talks to: the sample back end started in this process on a free
/// loopback port (its database in the app's data folder), or another one named by its address. It points
/// the app at it through the environment variables the app's configuration reads.
class BackendConnection {
  public:
    /// The folder under the app's data folder that holds the sample back end's database.
    static constexpr const char* kDataFolder = "SampleBackend";

    BackendConnection();
    ~BackendConnection();
    BackendConnection(const BackendConnection&) = delete;
    BackendConnection& operator=(const BackendConnection&) = delete;

    /// Starts the sample back end (empty `url`), on a manual clock when `manualClock`, or takes the one at
    /// `url`, laid out as the sample is.
    std::optional<platform::foundation::Error> open(const std::string& url, bool manualClock = false);
    /// Sets the app's base addresses: the back end, sign-on, information pages, version service and mall
    /// at the base address, the image CDN at its "o2o_img/", the mall's pictures at its "ecos_img/".
    void pointAppAtIt() const;
    /// Stops a back end started here.
    void close();

    /// Lets the in-process back end's manual clock move on with the app's (`wait`); nothing otherwise.
    void passTime(double seconds);
    /// The in-process back end's time when its clock is manual (seconds since 1970); nothing otherwise.
    std::optional<double> manualSecondsSince1970() const;

    /// The last text the in-process back end sent to the phone `mobile`; nothing otherwise.
    std::optional<std::string> lastTextTo(const std::string& mobile) const;

    const std::string& baseUrl() const { return baseUrl_; }
    bool inProcess() const { return server_ != nullptr; }

  private:
    std::unique_ptr<BackendServer> server_;
    std::string baseUrl_;
    double unpassed_ = 0;  // a fraction of a second the back end's whole-second clock has not taken yet
};

}  // namespace vomo::tools
