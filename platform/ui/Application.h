#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class Window;

/// The running app as the platform sees it: its delegate, its key window, the status bar and the
/// addresses it asks the system to open.
///
/// The system opens nothing here: `openURL` records the address and answers whether a handler for its
/// scheme is installed (web, telephone and the settings page are; tests install others such as
/// "alipay"). Every `canOpenURL` question is recorded as well.
///
/// The application owns its delegate; it holds the key window weakly (the delegate owns its window).
class Application {
  public:
    enum class State { Active, Inactive, Background };
    enum class StatusBarStyle { Default, LightContent };

    /// The address of the app's page in the system settings.
    static constexpr const char* openSettingsURLString = "app-settings:";
    /// The status bar's height in points.
    static constexpr double statusBarHeight = 20;

    static Application& sharedApplication();

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Events the platform delivers (the terminal driver and tests play the platform).
    /// Launches: asks the delegate's did-finish-launching and returns its answer.
    bool launch(const ApplicationDelegate::Options& options = {});
    /// Another app hands over `url`: the newer hand-over call, whose answer is returned.
    bool handOverURL(const std::string& url, const ApplicationDelegate::Options& options = {});
    /// The shopper leaves the app: will-resign-active, then did-enter-background.
    void enterBackground();
    /// The shopper comes back: will-enter-foreground, then did-become-active.
    void enterForeground();
    void terminate();
    State applicationState() const { return state_; }

    // Windows.
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    /// Called by `Window::makeKeyAndVisible`.
    void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

    // Addresses.
    /// Opens `url` when its scheme has a handler, recording it in `openedURLs`; answers whether it did.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return opened_; }
    const std::vector<std::string>& testedURLs() const { return tested_; }
    /// Installs (or removes) a handler for `scheme` ("alipay", "weixin").
    void setCanOpenScheme(const std::string& scheme, bool canOpen);

    // Status bar.
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated);
    /// The status bar across the top of the screen.
    Rect statusBarFrame() const;
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }

    /// Back to a fresh launch: no delegate, no key window, no records, default handlers (tests).
    void reset();

  private:
    Application();

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::weak_ptr<Window> keyWindow_;
    State state_ = State::Inactive;
    std::vector<std::string> opened_;
    std::vector<std::string> tested_;
    std::set<std::string> schemes_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool networkActivity_ = false;
};

}  // namespace platform::ui
