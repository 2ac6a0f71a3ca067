/*
 * Shows a web page from HTML or an address with a loading indicator, taking its web view and
 * indicator from `WebPageParts`. Before each address load it empties the shared URL cache, sets
 * its capacity to zero, and uses a 30-second timeout and deadline. A navigation to the web order
 * list pops back to a cart screen that is first in the stack instead of loading. A failed load
 * shows the retry alert, and its retry button calls `loadPage` again.
 */
#include "app/Home/HomeBannerItemWebVC.h"

#include "app/Common/WebPageParts.h"

#include "app/Network/AppConfig.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlCache.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"

namespace vomo {

namespace foundation = platform::foundation;
using platform::ui::AlertView;

namespace {
constexpr double kBannerLoadTimeoutSeconds = 30;
}

// The web view holds this controller as a raw delegate, so the link is cut before the controller
// goes away.
HomeBannerItemWebVC::~HomeBannerItemWebVC() {
    if (mWebView) {
        mWebView->setDelegate(nullptr);
    }
}

// Goes through the `ViewController` base to reach the shared owner, then narrows the pointer back
// to this class.
std::shared_ptr<HomeBannerItemWebVC> HomeBannerItemWebVC::self() {
    return std::static_pointer_cast<HomeBannerItemWebVC>(
        std::static_pointer_cast<ViewController>(shared_from_this()));
}

// The web views are created here, so `viewDidLoad` and every delegate method can assume `mWebView`
// and `webIndicator` are set.
void HomeBannerItemWebVC::loadView() {
    ViewController::loadView();
    auto views = WebPageParts::layOut(*view(), this);
    mWebView = std::move(views.webView);
    webIndicator = std::move(views.indicator);
}

void HomeBannerItemWebVC::viewDidLoad() {
    ViewController::viewDidLoad();
    mWebView->opaque = false;
    loadPage();
}

void HomeBannerItemWebVC::loadPage() {
    // HTML takes precedence over an address, is loaded with an empty base URL, and skips all the
    // cache handling below.
    if (htmlString) {
        mWebView->loadHTMLString(*htmlString, std::string());
        return;
    }
    // An empty address names no page: loading it would only end in an error alert.
    if (!urlString || urlString->empty()) {
        return;
    }
    platform::net::HttpRequest request;
    request.url = *urlString;
    request.ignoreLocalCache = true;
    request.timeoutSeconds = kBannerLoadTimeoutSeconds;
    // The page's 30 seconds hold for the whole load too: a server that drips the page never gets longer.
    request.deadlineSeconds = kBannerLoadTimeoutSeconds;
    auto& cache = platform::net::UrlCache::shared();
    // Clears every response in the shared cache, not only this page's, and turns off disk and
    // memory caching for everything that shares it.
    cache.removeAllCachedResponses();
    cache.setDiskCapacity(0);
    cache.setMemoryCapacity(0);
    cache.removeCachedResponseForUrl(request.url);
    mWebView->loadRequest(std::move(request));
}

bool HomeBannerItemWebVC::shouldStartLoadWithRequest(platform::ui::WebView&,
                                                     const platform::net::HttpRequest& request,
                                                     platform::ui::WebViewNavigationType) {
    foundation::logLine("HomeBannerItemWebVC->shouldStartLoadWithRequest->request.URL.absoluteString " +
                        request.url);
    // Any request whose address contains the order-list address is refused here; a refused link
    // then reaches the load-failure path, which `WebPageParts` does not report.
    if (request.url.find(AppConfig::webOrderListUrl()) == std::string::npos) {
        return true;
    }
    returnToCart();
    return false;
}

void HomeBannerItemWebVC::returnToCart() {
    auto* navigation = navigationController();
    if (navigation == nullptr || navigation->viewControllers().empty()) {
        return;
    }
    const auto& first = navigation->viewControllers().front();
    // The pop happens only when the cart screen is the root of the stack; otherwise the refused
    // request simply goes nowhere.
    if (first->className() != kCartClassName) {
        return;
    }
    // The pop may let this screen go while its web view is still asking it; it goes once the call is over.
    auto keep = self();
    navigation->popToViewController(first.get(), true);
}

void HomeBannerItemWebVC::webViewDidStartLoad(platform::ui::WebView& webView) {
    webIndicator->startAnimating();
    foundation::logLine("HomeBannerItemWebVC->webViewDidStartLoad->webView.request.URL.absoluteString " +
                        webView.requestUrl());
}

void HomeBannerItemWebVC::webViewDidFinishLoad(platform::ui::WebView& webView) {
    webIndicator->stopAnimating();
    const std::string url = webView.currentUrl();
    foundation::logLine("HomeBannerItemWebVC->webViewDidFinishLoad->webView.request.URL.absoluteString " +
                        url);
    // Pages whose address contains the marker keep the screen's existing title; all others take
    // the document's title.
    if (url.find(kKeepTitleMarker) == std::string::npos) {
        setTitle(webView.stringByEvaluatingJavaScriptFromString("document.title"));
    }
}

void HomeBannerItemWebVC::didFailLoadWithError(platform::ui::WebView&, const foundation::Error& error) {
    webIndicator->stopAnimating();
    // The alert holds this controller weakly, and no alert appears for a replaced or refused load.
    WebPageParts::showLoadFailure(error, std::static_pointer_cast<platform::ui::AlertViewDelegate>(self()));
}

void HomeBannerItemWebVC::clickedButtonAtIndex(AlertView& alertView, long buttonIndex) {
    // Other alerts, and the cancel button, do nothing here.
    if (WebPageParts::isLoadFailureAlert(alertView) && buttonIndex == WebPageParts::kRetryButtonIndex) {
        loadPage();
    }
}

}  // namespace vomo
