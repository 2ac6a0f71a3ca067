#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Common/WebPageParts.h"
#include "app/Common/WebPageScreen.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform::ui {
class ActivityIndicatorView;
class WebView;
}  // namespace platform::ui

namespace vomo {

/// The app's plain web page: an HTML text handed to it or the page at an address, titled by the page. It
/// never opens the order list of the chain's local-delivery web site; reached from the cart, such a link
/// takes the shopper back to the cart.
///
/// "First"/"HomeBannerItemWebVC"; the opener sets `htmlString` or `urlString` before pushing it. Both are
/// read when the view loads and again on a retry after a failed load.
class HomeBannerItemWebVC : public platform::ui::ViewController,
                            public WebPageScreen,
                            public platform::ui::WebViewDelegate,
                            public platform::ui::AlertViewDelegate {
  public:
    static constexpr long kLoadFailedAlertTag = WebPageParts::kLoadFailedAlertTag;
    /// Pages whose address holds this keep the screen's title.
    static constexpr const char* kKeepTitleMarker = "appwebproductlink";
    /// The class name of the cart screen a refused order-list link returns to.
    static constexpr const char* kCartClassName = "ShoppingCart";

    ~HomeBannerItemWebVC() override;

    /// Wins over `urlString` when set, even when empty.
    std::optional<std::string> htmlString;
    std::optional<std::string> urlString;
    std::shared_ptr<platform::ui::WebView> mWebView;
    std::shared_ptr<platform::ui::ActivityIndicatorView> webIndicator;

    void setUrlString(const std::string& url) override { urlString = url; }
    void setHtmlString(const std::string& html) { htmlString = html; }

    /// Loads the HTML text, else the address (the shared URL cache emptied first), else nothing.
    void loadPage();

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
    void returnToCart();
    std::shared_ptr<HomeBannerItemWebVC> self();
};

}  // namespace vomo
