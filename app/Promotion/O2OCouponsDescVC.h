#pragma once

#include <memory>

#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform::ui {
class ActivityIndicatorView;
class WebView;
}  // namespace platform::ui

namespace vomo {

/// The coupon rules ("优惠券使用规则"): the back end's page, never from a cache. A failed load offers to
/// load it again.
class O2OCouponsDescVC : public platform::ui::ViewController,
                         public platform::ui::WebViewDelegate,
                         public platform::ui::AlertViewDelegate {
  public:
    static constexpr const char* kRulesPath = "/wap/couponsIntro.html";
    static constexpr double kLoadTimeoutSeconds = 30;

    ~O2OCouponsDescVC() override;

    std::shared_ptr<platform::ui::WebView> mWebView;
    std::shared_ptr<platform::ui::ActivityIndicatorView> webIndicator;

    /// Empties the process's URL cache (for good) and loads the rules page.
    void loadPage();

    bool shouldStartLoadWithRequest(platform::ui::WebView& webView, const platform::net::HttpRequest& request,
                                    platform::ui::WebViewNavigationType navigationType) override;
    void webViewDidStartLoad(platform::ui::WebView& webView) override;
    void webViewDidFinishLoad(platform::ui::WebView& webView) override;
    void didFailLoadWithError(platform::ui::WebView& webView,
                              const platform::foundation::Error& error) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace vomo
