#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::services {

/// The road back from an outside app (payment, share) into ours: the outside app opens an address of our
/// URL scheme and the system hands it to the app shell. By default the address goes to the application's
/// newer hand-over call (`Application::handOverURL`) when the application has a delegate; a test may
/// install its own handler instead. The outside-app stand-ins open addresses through here, always on a
/// later turn of the main loop, as the real apps return only after the shopper has left ours. One per
/// process.
class AppUrlHandOver {
  public:
    using Handler = std::function<bool(const std::string& url)>;

    static AppUrlHandOver& shared();

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    /// Whether an address opened now would reach the app: a handler is installed or the application has
    /// a delegate.
    bool hasHandler() const;
    /// Opens `url` in the app on a later turn (through whatever handles addresses at that time; with
    /// nothing, the address is only recorded).
    void openLater(const std::string& url);
    /// Every address opened so far, in order.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    /// Removes the handler and forgets the record.
    void reset();

  private:
    Handler handler_;
    std::vector<std::string> opened_;
};

}  // namespace platform::services
