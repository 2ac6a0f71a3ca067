/*
 * Collects what a web page screen shares: a web view and a centred spinner laid over a root view,
 * and the handling of load errors. showLoadFailure skips errors that are not real failures and
 * otherwise shows a retry alert, whose tag lets the alert delegate recognise it through
 * isLoadFailureAlert.
 */
#include "app/Common/WebPageParts.h"

#include "platform/foundation/Error.h"
#include "platform/net/UrlError.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

namespace vomo {

using platform::ui::ActivityIndicatorView;
using platform::ui::View;

WebPageParts::Views WebPageParts::layOut(View& root, platform::ui::WebViewDelegate* delegate) {
    root.setBackgroundColor(platform::ui::Color::whiteColor());
    Views views;
    views.webView = platform::ui::WebView::create(root.bounds());
    // The web view stretches with the root view, while the indicator keeps the centre it had at
    // layout time.
    views.webView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    views.webView->setDelegate(delegate);
    views.indicator = ActivityIndicatorView::create(ActivityIndicatorView::Style::Gray);
    views.indicator->setHidesWhenStopped(true);
    views.indicator->setCenter(platform::ui::Point{root.bounds().midX(), root.bounds().midY()});
    root.addSubview(views.webView);
    root.addSubview(views.indicator);
    return views;
}

bool WebPageParts::isReplacedLoad(const platform::foundation::Error& error) {
    // Checks the code alone, without the domain, so any cancelled load counts.
    return error.code == platform::net::kUrlErrorCancelled;
}

bool WebPageParts::isRefusedLoad(const platform::foundation::Error& error) {
    return error.domain == platform::ui::kWebKitErrorDomain &&
           error.code == platform::ui::kWebKitErrorFrameLoadInterrupted;
}

bool WebPageParts::showLoadFailure(const platform::foundation::Error& error,
                                   std::weak_ptr<platform::ui::AlertViewDelegate> delegate) {
    // Cancelled and interrupted loads return false with no alert, so the caller can tell whether
    // the user was told.
    if (isReplacedLoad(error) || isRefusedLoad(error)) {
        return false;
    }
    auto alert = platform::ui::AlertView::create("温馨提示", error.localizedDescription(),
                                                 std::move(delegate), "取消", {"重试"});
    alert->setTag(kLoadFailedAlertTag);
    alert->show();
    return true;
}

bool WebPageParts::isLoadFailureAlert(const platform::ui::AlertView& alertView) {
    return alertView.tag() == kLoadFailedAlertTag;
}

}  // namespace vomo
