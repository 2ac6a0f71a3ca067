#pragma once

#include "platform/foundation/Error.h"
#include "platform/net/HttpClient.h"

namespace platform::ui {

class WebView;

/// How a load came about.
enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

/// The domain and code of the failure that follows a load the delegate refused.
inline constexpr const char* kWebKitErrorDomain = "WebKitErrorDomain";
inline constexpr long kWebKitErrorFrameLoadInterrupted = 102;

/// What a web view tells its owner. Every call has the platform's default answer.
class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    /// Asked before every load, including each hop of a redirect; false refuses it, and a failure with
    /// `kWebKitErrorFrameLoadInterrupted` follows on a later turn.
    virtual bool shouldStartLoadWithRequest(WebView&, const net::HttpRequest&, WebViewNavigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    /// After a page has arrived; may come more than once for one page.
    virtual void webViewDidFinishLoad(WebView&) {}
    /// A load failed; -999 (cancelled) when a newer load replaced it.
    virtual void didFailLoadWithError(WebView&, const foundation::Error&) {}
};

}  // namespace platform::ui
