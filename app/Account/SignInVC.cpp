/*
 * Drives the sign-in web page. The page kind picks an address, which is loaded past every URL
 * cache, and each navigation is checked for the "appSuccess" marker. A marked address is never
 * loaded; instead a login or logout is recorded in the cookies and user defaults and announced to
 * other screens, and the page is dismissed on the next main-loop turn. Back, cancel and a declined
 * load failure all close the page and post that no one logged in. A first login, read from the
 * success address, is greeted with an alert once the dismissal ends.
 */
#include "app/Account/SignInVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/WebPageParts.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/SessionCookies.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlCache.h"
#include "platform/services/AppUrl.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace vomo {

namespace foundation = platform::foundation;
using platform::ui::AlertView;
using platform::ui::BarButtonItem;
using platform::ui::Color;

namespace {
constexpr const char* kSuccessMarker = "appSuccess";
constexpr const char* kSessionCookiesKey = "UserSessionCookies";
constexpr const char* kUserHasLoginKey = "UserHasLogin";
constexpr const char* kUserNameKey = "UserName";
constexpr const char* kLoginOrLogoutNotification = "UserLoginOrLogoutSuccess";
constexpr const char* kNotLoggedInNotification = "IDonotLoginNow";
constexpr double kLoadTimeoutSeconds = 30;
}  // namespace

SignInVC::~SignInVC() {
    if (mWebView) {
        mWebView->setDelegate(nullptr);
    }
}

std::shared_ptr<SignInVC> SignInVC::self() {
    // The inner cast names the ViewController base explicitly, among the page's several bases,
    // before converting down to SignInVC.
    return std::static_pointer_cast<SignInVC>(std::static_pointer_cast<ViewController>(shared_from_this()));
}

void SignInVC::loadView() {
    ViewController::loadView();
    auto views = WebPageParts::layOut(*view(), this);
    mWebView = std::move(views.webView);
    indicator = std::move(views.indicator);
}

void SignInVC::viewDidLoad() {
    ViewController::viewDidLoad();
    mWebView->opaque = false;
    // This sets the font on the shared appearance, so every bar button item made afterwards gets
    // 16-point text, not only these two.
    BarButtonItem::appearance().titleFont = platform::ui::Font::systemFontOfSize(16);

    // The bar buttons hold the page weakly, so they do not keep it alive.
    std::weak_ptr<SignInVC> weak = self();
    auto back = BarButtonItem::initWithTitle("返回", BarButtonItem::Style::Plain, [weak](BarButtonItem&) {
        if (auto page = weak.lock()) {
            page->leftBtnClick();
        }
    });
    back->setTintColor(Color::blackColor());
    navigationItem().setLeftBarButtonItem(back);
    auto cancel = BarButtonItem::initWithTitle("取消", BarButtonItem::Style::Plain, [weak](BarButtonItem&) {
        if (auto page = weak.lock()) {
            page->cancelSignInVC();
        }
    });
    cancel->setTintColor(Color::blackColor());
    navigationItem().setRightBarButtonItem(cancel);

    // Sets the shared cookie store to accept every cookie, a setting for the whole process.
    platform::net::CookieStore::shared().setCookieAcceptPolicy(platform::net::CookieAcceptPolicy::Always);
    mWebViewPrepareLoadURL();
}

void SignInVC::mWebViewPrepareLoadURL() {
    const std::string appId(AppConfig::kSsoAppId);
    std::string url;
    switch (URLType) {
        case kLogin: {
            url = AppConfig::ssoBaseUrl() + "mobi/sso-login.do?appId=" + appId +
                  "&v=" + std::to_string(foundation::RandomSource::next() % 100);
            // A login page starts from no session: whatever was archived is over, even if the shopper
            // then leaves without logging in.
            SessionCookies::remove();
            auto& defaults = foundation::UserDefaults::standard();
            defaults.removeObjectForKey(kSessionCookiesKey);
            defaults.synchronize();
            break;
        }
        case kResetPassword:
            setTitle("修改密码");
            url = AppConfig::ssoBaseUrl() + "mobi/ssoResetPwd.do?appId=" + appId;
            break;
        case kRegister:
            setTitle("注册");
            url = AppConfig::ssoBaseUrl() + "mobi/ssoReg.do?appId=" + appId;
            break;
        case kLogout:
            setTitle("退出");
            // Unlike the other three kinds, the logout page comes from the main back end, not the
            // SSO host.
            url = AppConfig::baseUrl() + "wap/sso-v1/exit.ihtml?data=&callback=0";
            break;
        default:
            // An unknown kind logs a line and loads nothing.
            foundation::logLine("mWebViewPrepareLoadURL: no page of kind " + std::to_string(URLType));
            return;
    }
    foundation::logLine("mWebViewPrepareLoadURL->urlStr :" + url);

    platform::net::HttpRequest request;
    request.url = url;
    request.ignoreLocalCache = true;
    request.timeoutSeconds = kLoadTimeoutSeconds;
    // The page's 30 seconds hold for the whole load too: a server that drips the page never gets longer.
    request.deadlineSeconds = kLoadTimeoutSeconds;
    auto& cache = platform::net::UrlCache::shared();
    // All cached responses are removed and both capacities are set to 0, so the shared URL cache
    // keeps nothing from here on, for every screen.
    cache.removeAllCachedResponses();
    cache.setDiskCapacity(0);
    cache.setMemoryCapacity(0);
    cache.removeCachedResponseForUrl(url);
    mWebView->loadRequest(std::move(request));
}

SignInVC::SuccessAddress SignInVC::readSuccessAddress(std::string_view url) {
    SuccessAddress address;
    // The fragment is cut off before parsing, so "…appSuccess?mobile=138&firstLogin=1#top" gives
    // mobile "138" and firstLogin "1"; an address that fails to parse gives both empty.
    const auto parsed = platform::services::AppUrl::parse(url.substr(0, url.find('#')));
    if (!parsed) {
        return address;
    }
    for (const auto& [key, value] : parsed->query) {
        if (key == "mobile") {
            address.mobile = value.empty() ? std::nullopt : std::optional<std::string>(value);
        } else if (key == "firstLogin") {
            address.firstLogin = value;
        }
    }
    return address;
}

bool SignInVC::shouldStartLoadWithRequest(platform::ui::WebView&, const platform::net::HttpRequest& request,
                                          platform::ui::WebViewNavigationType) {
    foundation::logLine(request.url);
    // Any address without the marker loads normally; the marker counts wherever it stands, in the
    // path or the query.
    if (request.url.find(kSuccessMarker) == std::string::npos) {
        return true;
    }
    // Success addresses from the reset and registration pages are blocked as well, but they change
    // nothing and the page stays open.
    if (URLType == kLogin || URLType == kLogout) {
        handleSuccessAddress(request.url);
    }
    return false;
}

void SignInVC::handleSuccessAddress(const std::string& url) {
    auto& defaults = foundation::UserDefaults::standard();
    nlohmann::json userInfo = nlohmann::json::object();
    if (URLType == kLogout) {
        SessionCookies::remove();
        userInfo["LoginOrLogout"] = "logoutsuccess";
        defaults.setBool(false, kUserHasLoginKey);
        defaults.removeObjectForKey(kUserNameKey);
        defaults.synchronize();
        AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
    } else {
        userInfo["LoginOrLogout"] = "loginsuccess";
        const SuccessAddress address = readSuccessAddress(url);
        // Only the exact value "1" marks a first login; a missing value or any other value leaves
        // the flag false.
        isFirstLogin = address.firstLogin == std::optional<std::string>("1");
        SessionCookies::save();
        defaults.setBool(true, kUserHasLoginKey);
        // The user name is the "mobile" value; without one, any name left from an earlier session
        // is removed.
        if (address.mobile) {
            defaults.setString(*address.mobile, kUserNameKey);
        } else {
            defaults.removeObjectForKey(kUserNameKey);
        }
        defaults.synchronize();
    }
    // Posted after the defaults are synchronized, so observers that read "UserHasLogin" see the
    // new value.
    foundation::NotificationCenter::defaultCenter().post(kLoginOrLogoutNotification, nullptr, userInfo);
    foundation::logLine("登录或退出成功");
    // The web view is still inside this call; the page closes once it has returned.
    foundation::MainLoop::main().post([page = self()] { page->dismissMyVC(); });
}

void SignInVC::webViewDidStartLoad(platform::ui::WebView&) {
    indicator->startAnimating();
}

void SignInVC::webViewDidFinishLoad(platform::ui::WebView& webView) {
    indicator->stopAnimating();
    const std::string title = webView.stringByEvaluatingJavaScriptFromString("document.title");
    // An empty document title falls back to "登录", whatever the page kind.
    setTitle(title.empty() ? "登录" : title);
}

void SignInVC::didFailLoadWithError(platform::ui::WebView&, const foundation::Error& error) {
    indicator->stopAnimating();
    // A refused load is only logged separately here; it still gets the failure alert below.
    if (WebPageParts::isRefusedLoad(error)) {
        foundation::logLine("webkitError->frame load interrupted");
    }
    WebPageParts::showLoadFailure(error, std::static_pointer_cast<platform::ui::AlertViewDelegate>(self()));
}

void SignInVC::clickedButtonAtIndex(AlertView& alertView, long buttonIndex) {
    if (!WebPageParts::isLoadFailureAlert(alertView)) {
        return;
    }
    // Retry rebuilds the address and reloads; on a login page this removes the archived session
    // again.
    if (buttonIndex == WebPageParts::kRetryButtonIndex) {
        mWebViewPrepareLoadURL();
    } else if (buttonIndex == 0) {
        dismissMyVC();
        foundation::NotificationCenter::defaultCenter().post(kNotLoggedInNotification);
    }
}

void SignInVC::leftBtnClick() {
    // Back walks the web history first, and only leaves the sign-in page once there is no earlier
    // page.
    if (mWebView->canGoBack()) {
        mWebView->goBack();
        return;
    }
    foundation::NotificationCenter::defaultCenter().post(kNotLoggedInNotification);
    dismissMyVC();
}

void SignInVC::cancelSignInVC() {
    foundation::NotificationCenter::defaultCenter().post(kNotLoggedInNotification);
    dismissMyVC();
}

void SignInVC::dismissMyVC() {
    // isFirstLogin is read in the completion, after the page has left the screen; the welcome
    // alert has no delegate, so its button only closes it.
    dismissViewControllerAnimated(true, [page = self()] {
        if (page->isFirstLogin) {
            AlertView::create("温馨提示", "您是第一次登录，获得了优惠券一张，请到个人中心查看", {}, "知道了")
                ->show();
        }
    });
}

}  // namespace vomo
