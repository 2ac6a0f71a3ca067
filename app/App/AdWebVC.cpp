/*
 * Runs the launch advertisement. viewDidLoad lays out the launch picture and skip button, then
 * asks the back end. handleAdvertisement picks the local picture or a web page, and the countdown
 * starts either at once or when the web page finishes or fails loading. Each tick of the
 * one-second timer lowers seconds until gotoMainView sets ended_ and tells the delegate. After
 * that, ended_ turns every later reply, page load or skip into a no-op.
 */
#include "app/App/AdWebVC.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/App/LaunchPictures.h"
#include "app/App/SelectWebViewDelegate.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Image;
using platform::ui::Rect;
namespace foundation = platform::foundation;

namespace {
constexpr long kCountdownSeconds = 3;
}

// Stops the timer and detaches the web view and skip button so neither calls into a freed page.
AdWebVC::~AdWebVC() {
    stopTimer();
    if (webView) {
        webView->setDelegate(nullptr);
    }
    if (doneButton) {
        doneButton->removeTarget(this);
    }
}

void AdWebVC::viewDidLoad() {
    ViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(Color::whiteColor());
    requestManager = RequestManager::manager();
    locationModel = AppCacheManager::getUserLocationModelFromCache();

    const Rect screen = platform::ui::Screen::mainScreen().bounds();
    bgImageView = platform::ui::ImageView::create(screen);
    // Until the reply comes, the page shows the launch picture for this screen with only the skip
    // button over it.
    bgImageView->setImage(Image::imageNamed(LaunchPictures::forScreen("ios8launchscreen")));

    timerBtn =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{{30, 30}, {34, 34}});
    timerBtn->setBackgroundImage(Image::imageNamed("倒计时背景"), Control::Normal);
    timerBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(12);
    timerBtn->setTitleColor(Color::whiteColor(), Control::Normal);

    // The skip button sits at 80% across and 90% down; on a 375 by 667 screen its corner is at
    // (300, 600.3).
    doneButton =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom,
                                     Rect{{screen.size.width * 0.8, screen.size.height * 0.9}, {45, 26}});
    doneButton->setImage(Image::imageNamed("广告跳过"), Control::Normal);
    doneButton->accessibilityLabel = "跳过";
    doneButton->addTarget(this, "gotoMainView:", Control::TouchUpInside,
                          [this](Control&) { gotoMainView(); });

    webView = platform::ui::WebView::create(screen);
    webView->userInteractionEnabled = true;
    webView->scalesPageToFit = true;
    webView->setDelegate(this);

    root.addSubview(bgImageView);
    root.addSubview(doneButton);
    getLoadingAdvImage();
}

void AdWebVC::getLoadingAdvImage() {
    const auto& device = foundation::Device::current();
    foundation::logLine("deviceName :" + device.name);
    foundation::logLine("systemName :" + device.systemName);
    foundation::logLine("systemVersion :" + device.systemVersion);
    foundation::logLine("model :" + device.model);
    const LocationModel none;
    // With no cached location, a default-constructed LocationModel supplies the place fields and
    // coordinates, which are sent as floats.
    const LocationModel& location = locationModel ? *locationModel : none;
    // The reply may come after the page has gone; it then only finds the page ended.
    auto self = std::static_pointer_cast<AdWebVC>(shared_from_this());
    requestManager->requestAdvImageWithAppVersion(
        foundation::Bundle::current().build, std::string("2"), device.name, location.province, location.city,
        location.districtName, static_cast<float>(location.longitude), static_cast<float>(location.latitude),
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>&) {
            self->handleAdvertisement(reply);
        });
}

void AdWebVC::handleAdvertisement(const nlohmann::json& reply) {
    foundation::logLine("requestAdvImageWithAppVersion dic " + foundation::description(reply));
    // A reply that arrives after the page has ended changes nothing.
    if (ended_) {
        return;
    }
    auto& root = *view();
    if (foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        const auto& obj = foundation::dictionaryForKey(reply, "obj");
        const auto& to = foundation::valueForKey(obj, "to");
        // Re-adding the picture and buttons brings them to the front in this order, with the
        // countdown button on top.
        if (foundation::textEquals(to, "none")) {
            seconds = kCountdownSeconds;
            bgImageView->setImage(Image::imageNamed(LaunchPictures::forScreen("Ad1")));
            root.addSubview(bgImageView);
            root.addSubview(doneButton);
            root.addSubview(timerBtn);
            showCountdownTitle();
            startCountdown();
        } else if (foundation::textEquals(to, "web")) {
            const std::string url = foundation::textForKey(obj, "url");
            foundation::logLine("requestAdvImageWithAppVersion urlStr :" + url);
            seconds = kCountdownSeconds;
            file_url = url;
            loadNetWork();
        }
        // An obj whose to is neither none nor web leaves the launch picture and skip button
        // showing with no countdown.
        return;
    }
    // A failed reply still counts three seconds over the launch picture before moving on.
    seconds = kCountdownSeconds;
    showCountdownTitle();
    root.addSubview(timerBtn);
    startCountdown();
}

void AdWebVC::loadNetWork() {
    foundation::logLine("self.file_url :" + file_url);
    platform::net::HttpRequest request;
    request.url = file_url;
    webView->loadRequest(std::move(request));
}

void AdWebVC::webViewDidFinishLoad(platform::ui::WebView&) {
    if (ended_) {
        return;
    }
    auto& root = *view();
    // The loaded web page goes over the picture, and both buttons are added after it so they stay
    // on top.
    root.addSubview(webView);
    root.addSubview(doneButton);
    root.addSubview(timerBtn);
    showCountdownTitle();
    startCountdown();
}

void AdWebVC::didFailLoadWithError(platform::ui::WebView&, const foundation::Error&) {
    // A page that cannot load must not hold the launch on the skip button alone: count down over the
    // launch picture instead.
    if (ended_) {
        return;
    }
    view()->addSubview(timerBtn);
    showCountdownTitle();
    startCountdown();
}

void AdWebVC::showCountdownTitle() {
    // Shows the seconds left on the countdown button.
    timerBtn->setTitle(std::to_string(seconds) + "秒", Control::Normal);
}

void AdWebVC::startCountdown() {
    // Since stopTimer leaves timer set, a second call, or a call after the page disappeared,
    // schedules nothing: the countdown runs at most once per page.
    if (timer) {
        return;
    }
    // The timer holds the page weakly, so a pending tick never keeps it alive, and a tick after it
    // is gone does nothing.
    std::weak_ptr<AdWebVC> weak = std::static_pointer_cast<AdWebVC>(shared_from_this());
    timer = foundation::MainLoop::main().scheduleTimer(1.0, true, weak, [weak](foundation::Timer&) {
        if (auto self = weak.lock()) {
            self->timerFireMethod();
        }
    });
}

void AdWebVC::stopTimer() {
    if (timer) {
        // Invalidating stops further ticks but keeps the pointer, which startCountdown then reads
        // as already started.
        timer->invalidate();
    }
}

void AdWebVC::timerFireMethod() {
    foundation::logLine("timerFireMethod");
    // seconds starts at 3. The button shows 3, then 2 after one second and 1 after two; the tick
    // at three seconds ends the page instead of showing 0.
    if (seconds == 1) {
        stopTimer();
        gotoMainView();
        return;
    }
    --seconds;
    showCountdownTitle();
}

void AdWebVC::gotoMainView() {
    if (ended_) {
        return;
    }
    // ended_ is set before the delegate is told, so a skip tap and the last tick together hand
    // over only once.
    ended_ = true;
    stopTimer();
    if (delegate != nullptr) {
        delegate->selectWebView();
    }
}

void AdWebVC::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // Leaving the screen stops the countdown for good; it does not resume on return.
    stopTimer();
}

}  // namespace vomo
