#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebViewDelegate.h"

namespace platform::foundation {
class Timer;
}
namespace platform::ui {
class Button;
class ImageView;
class WebView;
}  // namespace platform::ui

namespace vomo {

class LocationModel;
class RequestManager;
class SelectWebViewDelegate;

/// The launch advertisement page, shown on every launch of a build launched before. It asks the back end
/// what to show (the local picture or a web page), counts down three seconds on a button, and ends by
/// telling its delegate; a skip button ends it at once. It ends at most once: a reply or a page load that
/// arrives after the end starts nothing. Its request holds the page until the reply comes.
class AdWebVC : public platform::ui::ViewController, public platform::ui::WebViewDelegate {
  public:
    ~AdWebVC() override;

    /// Not owned (the application delegate, which outlives the page).
    SelectWebViewDelegate* delegate = nullptr;
    std::shared_ptr<RequestManager> requestManager;
    std::shared_ptr<LocationModel> locationModel;
    std::shared_ptr<platform::ui::ImageView> bgImageView;
    std::shared_ptr<platform::ui::WebView> webView;
    std::shared_ptr<platform::ui::Button> timerBtn;
    std::shared_ptr<platform::ui::Button> doneButton;
    std::string file_url;
    std::shared_ptr<platform::foundation::Timer> timer;
    long seconds = 0;

    void getLoadingAdvImage();
    void loadNetWork();
    void timerFireMethod();
    void gotoMainView();
    bool hasEnded() const { return ended_; }

    void webViewDidFinishLoad(platform::ui::WebView& webView) override;
    void didFailLoadWithError(platform::ui::WebView& webView,
                              const platform::foundation::Error& error) override;

  protected:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleAdvertisement(const nlohmann::json& reply);
    void showCountdownTitle();
    void startCountdown();
    void stopTimer();

    bool ended_ = false;
};

}  // namespace vomo
