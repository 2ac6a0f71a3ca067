#pragma once

#include <memory>

namespace platform::foundation {
struct Error;
}

namespace platform::ui {
class ActivityIndicatorView;
class AlertView;
class AlertViewDelegate;
class View;
class WebView;
class WebViewDelegate;
}  // namespace platform::ui

namespace vomo {

/// What the app's web screens (the login page and the plain web page) share: the web view with its
/// loading indicator, and the alert that offers to load a failed page again.
class WebPageParts {
  public:
    /// The tag of the load-failure alert.
    static constexpr long kLoadFailedAlertTag = 999;
    /// The index of its "重试" button ("取消" is 0).
    static constexpr long kRetryButtonIndex = 1;

    struct Views {
        std::shared_ptr<platform::ui::WebView> webView;
        std::shared_ptr<platform::ui::ActivityIndicatorView> indicator;
    };

    WebPageParts() = delete;

    /// Lays out a web view over the whole of `root` (white) reporting to `delegate`, and a grey indicator
    /// at its middle that hides when stopped, as the interface file does.
    static Views layOut(platform::ui::View& root, platform::ui::WebViewDelegate* delegate);

    /// A load that a newer one replaced: not a failure the shopper hears of.
    static bool isReplacedLoad(const platform::foundation::Error& error);
    /// A link the screen itself refused to open ("frame load interrupted"): not a failure either.
    static bool isRefusedLoad(const platform::foundation::Error& error);
    /// Unless the load was replaced or refused, shows "温馨提示" with the error's text, "取消" and "重试",
    /// answering `delegate`; returns whether it did.
    static bool showLoadFailure(const platform::foundation::Error& error,
                                std::weak_ptr<platform::ui::AlertViewDelegate> delegate);
    /// Whether `alertView` is the load-failure alert.
    static bool isLoadFailureAlert(const platform::ui::AlertView& alertView);
};

}  // namespace vomo
