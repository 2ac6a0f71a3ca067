#pragma once

#include <map>
#include <string>

namespace platform::ui {

class Application;

/// The app's answers to the platform's application events. Every call has the platform's default: the
/// launch answers YES, the URL hand-overs answer NO, the others do nothing.
class ApplicationDelegate {
  public:
    using Options = std::map<std::string, std::string>;

    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application&, const Options& /*launchOptions*/) {
        return true;
    }
    /// The newer URL hand-over; the platform uses it when the delegate answers it.
    virtual bool openURLOptions(Application&, const std::string& /*url*/, const Options& /*options*/) {
        return false;
    }
    /// The older hand-over, with the application that opened the address.
    virtual bool openURLSourceApplicationAnnotation(Application&, const std::string& /*url*/,
                                                    const std::string& /*sourceApplication*/,
                                                    const std::string& /*annotation*/) {
        return false;
    }
    /// The oldest hand-over.
    virtual bool handleOpenURL(Application&, const std::string& /*url*/) { return false; }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
};

}  // namespace platform::ui
