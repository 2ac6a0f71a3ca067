/*
 * Starts the app and routes what the system sends back to it. didFinishLaunchingWithOptions locks
 * down the data folder, waits, and sets up statistics, cookies, maps, WeChat, sharing and chat. It
 * then shows the advertisement page when the stored build matches the running one, and the tip
 * page otherwise. Either page calls back here through selectWebView or onDoneButtonPressed, which
 * drops that page and installs the tab bar from storyboards. The open-URL handlers dispatch
 * payment, sharing and WeChat answers, and results reach other pages as notifications.
 */
#include "app/App/AppDelegate.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/App/AdWebVC.h"
#include "app/App/InterfaceFiles.h"
#include "app/App/TipVC.h"
#include "app/Models/SessionCookies.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/AMapServices.h"
#include "platform/services/AlipayService.h"
#include "platform/services/AppUrl.h"
#include "platform/services/ChatService.h"
#include "platform/services/ShareService.h"
#include "platform/services/Statistics.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace services = platform::services;
using platform::ui::Storyboard;

namespace {
// Holds the build of the last launch; a different value shows the tip page.
constexpr const char* kCurrentAppVersionKey = "currentAppVersion";

// The map service's manager lives from launch to exit.
std::unique_ptr<services::MapManager>& mapManager() {
    // Function-local, so it is created on first use; the destructor resets it.
    static std::unique_ptr<services::MapManager> manager;
    return manager;
}

std::string text(std::string_view view) {
    return std::string(view);
}

// Returns the parsed URL's host, or an empty string when the URL does not parse.
std::string hostOf(const std::string& url) {
    const auto parsed = services::AppUrl::parse(url);
    return parsed ? parsed->host : std::string();
}

void logResult(const nlohmann::json& resultDic) {
    foundation::logLine("result = " + foundation::description(resultDic));
}

}  // namespace

AppDelegate::~AppDelegate() {
    // The map manager reports to this delegate; it must not outlive it.
    mapManager().reset();
    // Both pages hold a raw pointer to this delegate, so it is cleared and neither calls back into
    // a freed object.
    if (adWebVC) {
        adWebVC->delegate = nullptr;
    }
    if (startView) {
        startView->delegate = nullptr;
    }
}

AppDelegate* AppDelegate::shared() {
    // Null when the application's delegate is not an AppDelegate.
    return dynamic_cast<AppDelegate*>(platform::ui::Application::sharedApplication().delegate().get());
}

void AppDelegate::waitAtLaunch() {
    auto& loop = foundation::MainLoop::main();
    // The main thread is held: nothing runs meanwhile. A manual clock just moves on.
    if (auto* manual = dynamic_cast<foundation::ManualClock*>(&loop.clock())) {
        // Moving the manual clock forward by kLaunchWaitSeconds replaces the wait without
        // blocking, so code on that clock sees the same time pass.
        manual->set(manual->now() + kLaunchWaitSeconds);
        return;
    }
    // Otherwise the thread really sleeps, which delays the first window by kLaunchWaitSeconds.
    std::this_thread::sleep_for(std::chrono::duration<double>(kLaunchWaitSeconds));
}

bool AppDelegate::didFinishLaunchingWithOptions(platform::ui::Application& application, const Options&) {
    // The data folder holds the session cookies and the keychain: whatever an older version left open to
    // other local users is closed before anything is read.
    foundation::Container::makePrivate();
    // A write cut short by a kill leaves its temporary file behind; nothing of ours writes yet.
    foundation::Container::removeStaleTemporaries();
    // The wait comes after the folder is prepared and before any window exists.
    waitAtLaunch();
    application.setStatusBarStyle(platform::ui::Application::StatusBarStyle::LightContent, false);
    window = platform::ui::Window::create();
    window->setFrame(platform::ui::Screen::mainScreen().bounds());

    auto& statistics = services::Statistics::shared();
    statistics.setAppVersion(foundation::Bundle::current().shortVersion);
    statistics.setLogEnabled(true);
    statistics.startWithAppkey(text(AppConfig::kStatisticsAppId));

    // Cookies saved by an earlier run are restored before the request manager is created below.
    loadAndSetCookiesWithCookieStorage();

    services::AMapServices::sharedServices().setApiKey(text(AppConfig::kAMapApiKey));

    mapManager() = std::make_unique<services::MapManager>();
    const std::string& bundleIdentifier = foundation::Bundle::current().bundleIdentifier;
    std::string mapKey;
    // The map key depends on the running bundle identifier. With neither match the key stays empty
    // and start is still tried; a failed start is only logged.
    if (bundleIdentifier == AppConfig::kSecondBundleIdentifier) {
        mapKey = text(AppConfig::kBaiduMapKeySecond);
    } else if (bundleIdentifier == foundation::BundleInfo{}.bundleIdentifier) {
        mapKey = text(AppConfig::kBaiduMapKeyApp);
    }
    // This delegate is passed to the manager as its listener.
    if (!mapManager()->start(mapKey, this)) {
        foundation::logLine("manager start failed!");
    }

    services::WechatApi::shared().registerApp(text(AppConfig::kWechatAppId),
                                              text(AppConfig::kWechatAppDescription));
    auto& share = services::ShareService::shared();
    share.setAppKey(text(AppConfig::kShareAppKey));
    share.setWXAppId(text(AppConfig::kWechatAppId), text(AppConfig::kWechatAppSecret),
                     text(AppConfig::kShareDefaultUrl));
    auto& chat = services::ChatService::shared();
    chat.setLinkCardsEnabled(false);
    chat.initSDKWithSiteId(text(AppConfig::kChatSiteId), text(AppConfig::kChatServiceKey));

    requestManager = RequestManager::manager();
    InterfaceFiles::registerAll();

    auto& defaults = foundation::UserDefaults::standard();
    const std::string& build = foundation::Bundle::current().build;
    const auto saved = defaults.stringForKey(kCurrentAppVersionKey);
    // Example: a fresh install or a new build has no match, so the tip page shows and the build is
    // saved; the next launch of that build gets the advertisement page.
    if (saved && *saved == build) {
        initAdvView();
    } else {
        firstViewController();
        // The build is stored right away, before the tip page is dismissed.
        defaults.setString(build, kCurrentAppVersionKey);
        defaults.synchronize();
    }
    return true;
}

void AppDelegate::initAdvView() {
    adWebVC = std::make_shared<AdWebVC>();
    adWebVC->delegate = this;
    // The ad page becomes the root of the window created at launch, with this object as its
    // delegate.
    window->setRootViewController(adWebVC);
    window->makeKeyAndVisible();
}

void AppDelegate::firstViewController() {
    // The tip page gets a fresh full-screen window, which replaces the one created at launch.
    window = platform::ui::Window::create();
    window->setFrame(platform::ui::Screen::mainScreen().bounds());
    startView = std::make_shared<TipVC>();
    startView->delegate = this;
    window->setRootViewController(startView);
    window->makeKeyAndVisible();
}

void AppDelegate::selectWebView() {
    // Removes the ad page's view, unhooks its delegate and drops it before the tab bar takes the
    // window. A second call finds adWebVC empty and only sets the tab bar again.
    if (adWebVC) {
        adWebVC->view()->removeFromSuperview();
        adWebVC->delegate = nullptr;
        adWebVC.reset();
    }
    setRootTabBarVC();
}

void AppDelegate::onDoneButtonPressed() {
    // The same hand-over, for the tip page.
    if (startView) {
        startView->view()->removeFromSuperview();
        startView->delegate = nullptr;
        startView.reset();
    }
    setRootTabBarVC();
}

void AppDelegate::setRootTabBarVC() {
    auto mainFile = Storyboard::storyboardWithName("Main");
    auto tabs = mainFile ? std::dynamic_pointer_cast<platform::ui::TabBarController>(
                               mainFile->instantiateInitialViewController())
                         : nullptr;
    // Without a Main storyboard, or with an initial controller that is not a tab bar controller,
    // nothing changes and the launch page stays root.
    if (!tabs) {
        foundation::logLine("setRootTabBarVC: no tab bar controller in \"Main\"");
        return;
    }
    std::vector<std::shared_ptr<platform::ui::ViewController>> roots;
    // Tabs follow this order: First, Third, Second, Fourth. A storyboard that is missing or has no
    // initial controller is skipped, so later tabs move up.
    for (const char* name : {"First", "Third", "Second", "Fourth"}) {
        auto file = Storyboard::storyboardWithName(name);
        auto root = file ? file->instantiateInitialViewController() : nullptr;
        if (root) {
            roots.push_back(std::move(root));
        }
    }
    tabs->setViewControllers(std::move(roots));
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
}

// Cookie storage is left to SessionCookies; these three methods only forward to it.
void AppDelegate::saveCookiesWithUserDefaults() {
    SessionCookies::save();
}

void AppDelegate::loadAndSetCookiesWithCookieStorage() {
    SessionCookies::load();
}

void AppDelegate::deleteCookies() {
    SessionCookies::remove();
}

bool AppDelegate::handleOpenURL(platform::ui::Application&, const std::string& url) {
    // The host is only logged; every URL goes to WeChat, which answers through onResp.
    foundation::logLine("AppDelegate->handleOpenURL->url.host=" + hostOf(url));
    return services::WechatApi::shared().handleOpenURL(url, this);
}

bool AppDelegate::openURLSourceApplicationAnnotation(platform::ui::Application&, const std::string& url,
                                                     const std::string&, const std::string&) {
    const std::string host = hostOf(url);
    // Payment and auth results from this entry point are only logged, and the call reports the URL
    // handled whatever its host.
    if (host == "safepay") {
        services::AlipayService::defaultService().processOrderWithPaymentResult(url, logResult);
    }
    if (host == "platformapi") {
        services::AlipayService::defaultService().processAuthResult(url, logResult);
    }
    return true;
}

bool AppDelegate::openURLOptions(platform::ui::Application&, const std::string& url, const Options&) {
    // The share service gets the first look. Payment URLs then go to alipayPaymentResult, which
    // alerts the shopper, and anything else goes to WeChat.
    if (services::ShareService::shared().handleOpenURL(url)) {
        return true;
    }
    if (hostOf(url) == "safepay") {
        services::AlipayService::defaultService().processOrderWithPaymentResult(url, alipayPaymentResult);
        return true;
    }
    return services::WechatApi::shared().handleOpenURL(url, this);
}

void AppDelegate::alipayPaymentResult(const nlohmann::json& resultDic) {
    logResult(resultDic);
    const std::string status = foundation::textForKey(resultDic, "resultStatus");
    // A missing or empty status shows nothing.
    if (status.empty()) {
        return;
    }
    const char* message = nullptr;
    // Only the four listed codes raise an alert; any other code returns without one.
    switch (foundation::integerValue(status)) {
        case 9000:
            message = "您的订单支付成功";
            break;
        case 6001:
            message = "您的订单支付取消";
            break;
        case 6002:
            message = "网络连接出错";
            break;
        case 4000:
            message = "您的订单支付失败";
            break;
        default:
            return;
    }
    platform::ui::AlertView::create("提示", std::string(message), {}, "确定")->show();
    // Only code 9000 posts AlipaySuccess, after the alert is shown.
    if (foundation::integerValue(status) == 9000) {
        foundation::NotificationCenter::defaultCenter().post("AlipaySuccess");
    }
}

void AppDelegate::onResp(const services::WechatResp& resp) {
    // Only payment responses are logged, but every response, non-payment ones included, is posted
    // below as WeixinPaySuccess.
    if (resp.isPayResp()) {
        if (resp.errCode == 0) {
            foundation::logLine("支付成功－PaySuccess，retcode = " + std::to_string(resp.errCode));
        } else {
            foundation::logLine("错误，retcode = " + std::to_string(resp.errCode) +
                                ", retstr = " + resp.errStr.value_or("(null)"));
        }
    }
    nlohmann::json userInfo = nlohmann::json::object();
    // The code is sent as text; for example, errCode -2 becomes "-2".
    userInfo["WXPayStateCode"] = std::to_string(resp.errCode);
    // Lets the payment page tell a payment's answer from a share's.
    userInfo["WXRespType"] = resp.isPayResp() ? "pay" : "other";
    // With no errStr the message key is left out instead of being set empty.
    if (resp.errStr) {
        userInfo["WXPayStateMsg"] = *resp.errStr;
    }
    foundation::NotificationCenter::defaultCenter().post("WeixinPaySuccess", nullptr, userInfo);
}

void AppDelegate::applicationWillEnterForeground(platform::ui::Application&) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Each return to the foreground posts these three notifications, whatever page is showing.
    center.post("seckillListFuc");
    center.post("seckillListFucForIndex");
    center.post("seckillListFucForGoodsDetail");
}

void AppDelegate::onGetNetworkState(int state) {
    // State 0 logs a fixed success line; any other value is logged with its number.
    foundation::logLine(state == 0 ? std::string("百度地图联网成功")
                                   : "百度地图onGetNetworkState " + std::to_string(state));
}

void AppDelegate::onGetPermissionState(int state) {
    foundation::logLine(state == 0 ? std::string("百度地图授权成功")
                                   : "百度地图onGetPermissionState " + std::to_string(state));
}

}  // namespace vomo
