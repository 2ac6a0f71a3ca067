#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Common/SignInPage.h"
#include "app/Common/WebPageParts.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform::ui {
class ActivityIndicatorView;
class WebView;
}  // namespace platform::ui

namespace vomo {

/// The single-sign-on page: shows the chain's login, password-reset, registration or logout web pages and
/// watches every address they lead to. An address holding "appSuccess" ends a login or logout: the page
/// keeps the session (the cookies archived by the application delegate, "UserHasLogin", "UserName"),
/// posts "UserLoginOrLogoutSuccess" and closes itself on the next turn. Leaving without success posts
/// "IDonotLoginNow". Opening the login page ends the archived session first.
///
/// The root of "Fourth"/"signinvcNav", presented modally by the screens that need a login; owned by that
/// navigation stack. Its closing holds it until the dismissal has finished.
class SignInVC : public platform::ui::ViewController,
                 public SignInPage,
                 public platform::ui::WebViewDelegate,
                 public platform::ui::AlertViewDelegate {
  public:
    static constexpr unsigned long kLogin = 0;
    static constexpr unsigned long kResetPassword = 1;
    static constexpr unsigned long kRegister = 2;
    static constexpr unsigned long kLogout = 3;
    static constexpr long kLoadFailedAlertTag = WebPageParts::kLoadFailedAlertTag;

    /// The keys a success address may carry that the page reads.
    struct SuccessAddress {
        std::optional<std::string> mobile;
        std::optional<std::string> firstLogin;
    };

    ~SignInVC() override;

    /// The page kind, fixed before the view loads: 0 login, 1 password reset, 2 registration, 3 logout.
    unsigned long URLType = kLogin;
    std::shared_ptr<platform::ui::WebView> mWebView;
    std::shared_ptr<platform::ui::ActivityIndicatorView> indicator;
    bool isFirstLogin = false;

    void setURLType(long type) override { URLType = static_cast<unsigned long>(type); }

    /// Forms and loads the address of the page kind (the login kind ends the archived session first).
    void mWebViewPrepareLoadURL();
    void leftBtnClick();
    void cancelSignInVC();
    /// Closes the page; a first login is then welcomed with an alert.
    void dismissMyVC();

    /// The "mobile" and "firstLogin" values of a success address's query, wherever they stand in it
    /// (a later value of a key wins), decoded. An empty "mobile" is no user name.
    static SuccessAddress readSuccessAddress(std::string_view url);

    bool shouldStartLoadWithRequest(platform::ui::WebView& webView, const platform::net::HttpRequest& request,
                                    platform::ui::WebViewNavigationType navigationType) override;
    void webViewDidStartLoad(platform::ui::WebView& webView) override;
    void webViewDidFinishLoad(platform::ui::WebView& webView) override;
    void didFailLoadWithError(platform::ui::WebView& webView,
                              const platform::foundation::Error& error) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

  protected:
    /// Lays out the web view and the indicator, as the interface file does.
    void loadView() override;
    void viewDidLoad() override;

  private:
    void handleSuccessAddress(const std::string& url);
    std::shared_ptr<SignInVC> self();
};

}  // namespace vomo
