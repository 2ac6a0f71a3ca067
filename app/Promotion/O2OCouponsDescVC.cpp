/*
 * Shows the back end's coupon rules page in a web view, with a spinner while it loads. loadView
 * takes the web view and spinner from WebPageParts, viewDidLoad styles the screen and calls
 * loadPage, and the web view's callbacks start and stop the spinner. A failed load raises an alert
 * with this controller as its delegate, and that alert's retry button calls loadPage again.
 */
#include "app/Promotion/O2OCouponsDescVC.h"

#include "app/Common/WebPageParts.h"
#include "app/Network/AppConfig.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/WebView.h"

namespace vomo {

namespace ui = platform::ui;

// Clears the web view's delegate so a load still under way cannot call back into this destroyed
// controller.
O2OCouponsDescVC::~O2OCouponsDescVC() {
    if (mWebView) {
        mWebView->setDelegate(nullptr);
    }
}

void O2OCouponsDescVC::loadView() {
    ViewController::loadView();
    auto views = WebPageParts::layOut(*view(), this);
    mWebView = std::move(views.webView);
    webIndicator = std::move(views.indicator);
}

void O2OCouponsDescVC::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("使用规则");
    mWebView->opaque = false;
    view()->setBackgroundColor(ui::Color::whiteColor());
    loadPage();
}

void O2OCouponsDescVC::loadPage() {
    platform::net::HttpRequest request;
    request.url = AppConfig::baseUrl() + kRulesPath;
    request.ignoreLocalCache = true;
    request.timeoutSeconds = kLoadTimeoutSeconds;
    // The 30 seconds hold for the whole load too: a server that drips the page never gets longer.
    request.deadlineSeconds = kLoadTimeoutSeconds;
    // The URL cache is shared by the whole process: emptying it and setting both capacities to 0
    // leaves every later request in the app without a cache, not only this page.
    auto& cache = platform::net::UrlCache::shared();
    cache.removeAllCachedResponses();
    cache.setDiskCapacity(0);
    cache.setMemoryCapacity(0);
    cache.removeCachedResponseForUrl(request.url);
    mWebView->loadRequest(std::move(request));
}

// Lets every navigation go ahead, including links followed inside the rules page.
bool O2OCouponsDescVC::shouldStartLoadWithRequest(ui::WebView&, const platform::net::HttpRequest&,
                                                  ui::WebViewNavigationType) {
    return true;
}

void O2OCouponsDescVC::webViewDidStartLoad(ui::WebView&) {
    webIndicator->startAnimating();
}

void O2OCouponsDescVC::webViewDidFinishLoad(ui::WebView&) {
    webIndicator->stopAnimating();
}

void O2OCouponsDescVC::didFailLoadWithError(ui::WebView&, const platform::foundation::Error& error) {
    webIndicator->stopAnimating();
    WebPageParts::showLoadFailure(error, std::static_pointer_cast<ui::AlertViewDelegate>(
                                             std::static_pointer_cast<O2OCouponsDescVC>(shared_from_this())));
}

// Only the retry button of the load-failure alert reloads; any other alert or button is ignored.
void O2OCouponsDescVC::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    if (WebPageParts::isLoadFailureAlert(alertView) && buttonIndex == WebPageParts::kRetryButtonIndex) {
        loadPage();
    }
}

}  // namespace vomo
