/*
 * A process-wide application that forwards lifecycle events to the delegate it owns, setting
 * state_ before each call. It answers open requests from a set of lower-case schemes. openURL
 * records only the addresses it accepts, canOpenURL records every question, setCanOpenScheme edits
 * the set, and reset returns everything to launch defaults.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

const std::set<std::string>& defaultSchemes() {
    // reset copies these back into schemes_.
    static const std::set<std::string> schemes = {"http", "https", "tel", "app-settings"};
    return schemes;
}

/// The scheme of `url` in lower case, or empty when it has none.
std::string schemeOf(const std::string& url) {
    // The scheme ends at the first colon, so "tel:123" gives "tel"; a leading colon gives none.
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    bool valid =
        std::isalpha(static_cast<unsigned char>(scheme[0])) != 0 &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
        });
    if (!valid)
        return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return scheme;
}

}  // namespace

Application& Application::sharedApplication() {
    static Application app;
    return app;
}

Application::Application() : schemes_(defaultSchemes()) {}

bool Application::launch(const ApplicationDelegate::Options& options) {
    // With no delegate the launch answers true. State turns Active only after the delegate
    // returns.
    bool answer = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
    state_ = State::Active;
    return answer;
}

bool Application::handOverURL(const std::string& url, const ApplicationDelegate::Options& options) {
    // Only the newer hand-over is asked; with no delegate the answer is false.
    return delegate_ ? delegate_->openURLOptions(*this, url, options) : false;
}

void Application::enterBackground() {
    // Keep the delegate alive even if a call replaces it.
    auto d = delegate_;
    // The delegate sees Inactive during will-resign and Background during did-enter.
    state_ = State::Inactive;
    if (d)
        d->applicationWillResignActive(*this);
    state_ = State::Background;
    if (d)
        d->applicationDidEnterBackground(*this);
}

void Application::enterForeground() {
    auto d = delegate_;
    state_ = State::Inactive;
    if (d)
        d->applicationWillEnterForeground(*this);
    state_ = State::Active;
    if (d)
        d->applicationDidBecomeActive(*this);
}

void Application::terminate() {
    // Terminating leaves state_ unchanged.
    if (auto d = delegate_)
        d->applicationWillTerminate(*this);
}

bool Application::openURL(const std::string& url) {
    auto scheme = schemeOf(url);
    if (scheme.empty() || schemes_.count(scheme) == 0)
        return false;
    // Rejected addresses are not recorded.
    opened_.push_back(url);
    return true;
}

bool Application::canOpenURL(const std::string& url) {
    // Every question is recorded before the check, including addresses with no valid scheme.
    tested_.push_back(url);
    auto scheme = schemeOf(url);
    return !scheme.empty() && schemes_.count(scheme) > 0;
}

void Application::setCanOpenScheme(const std::string& scheme, bool canOpen) {
    // Appending a colon lets the same parser validate and lower-case the name, so "Foo" installs
    // "foo"; invalid names are ignored.
    auto lower = schemeOf(scheme + ":");
    if (lower.empty())
        return;
    if (canOpen) {
        schemes_.insert(lower);
    } else {
        schemes_.erase(lower);
    }
}

void Application::setStatusBarStyle(StatusBarStyle style, bool /*animated*/) {
    statusBarStyle_ = style;
}

Rect Application::statusBarFrame() const {
    // The width is read from the main screen at each call.
    return Rect(0, 0, Screen::mainScreen().bounds().width(), statusBarHeight);
}

void Application::reset() {
    // Releases the owned delegate; the key window was only held weakly.
    delegate_.reset();
    keyWindow_.reset();
    state_ = State::Inactive;
    opened_.clear();
    tested_.clear();
    schemes_ = defaultSchemes();
    statusBarStyle_ = StatusBarStyle::Default;
    networkActivity_ = false;
}

}  // namespace platform::ui
