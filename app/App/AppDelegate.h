#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/App/FirstLoginDelegate.h"
#include "app/App/SelectWebViewDelegate.h"
#include "platform/services/MapManager.h"
#include "platform/services/WechatApi.h"
#include "platform/ui/ApplicationDelegate.h"

namespace platform::ui {
class Window;
}

namespace vomo {

class AdWebVC;
class RequestManager;
class TipVC;

/// The application delegate: the launch (window, statistics, the saved login session, the outside
/// services, the advertisement or guide page, then the root tab bar of four tabs) and the session-cookie
/// operations that keep a login across launches, the hand-overs through which the payment and share apps
/// return (announcing payment results), and the flash-sale reloads when the app comes back to the
/// foreground. The application holds it for the life of the process.
class AppDelegate : public platform::ui::ApplicationDelegate,
                    public SelectWebViewDelegate,
                    public FirstLoginDelegate,
                    public platform::services::MapGeneralDelegate,
                    public platform::services::WechatApiDelegate {
  public:
    ~AppDelegate() override;

    /// The application's delegate as an `AppDelegate`, or null.
    static AppDelegate* shared();

    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<RequestManager> requestManager;
    std::shared_ptr<AdWebVC> adWebVC;
    std::shared_ptr<TipVC> startView;

    bool didFinishLaunchingWithOptions(platform::ui::Application& application,
                                       const Options& options) override;

    void initAdvView();
    void firstViewController();
    void setRootTabBarVC();
    void selectWebView() override;
    void onDoneButtonPressed() override;

    /// Archives every cookie of the shared store under "UserSessionCookies".
    static void saveCookiesWithUserDefaults();
    /// Puts the archived cookies back into the shared store; nothing archived, nothing happens.
    static void loadAndSetCookiesWithCookieStorage();
    /// Deletes the archived cookies (only those) from the shared store; the archive stays.
    static void deleteCookies();

    /// The oldest hand-over: the address goes to WeChat.
    bool handleOpenURL(platform::ui::Application& application, const std::string& url) override;
    /// The older hand-over: Alipay's payment ("safepay") and sign-in ("platformapi") results, only logged.
    bool openURLSourceApplicationAnnotation(platform::ui::Application& application, const std::string& url,
                                            const std::string& sourceApplication,
                                            const std::string& annotation) override;
    /// The newer hand-over: the share service first, then Alipay's payment result ("safepay"), then WeChat.
    bool openURLOptions(platform::ui::Application& application, const std::string& url,
                        const Options& options) override;
    /// Every WeChat response is announced as "WeixinPaySuccess"; its observers read the code.
    void onResp(const platform::services::WechatResp& resp) override;
    /// An Alipay payment result: an alert for the known statuses, "AlipaySuccess" for 9000.
    static void alipayPaymentResult(const nlohmann::json& resultDic);

    /// Asks the flash-sale list, the home page and the goods detail to reload their flash sales.
    void applicationWillEnterForeground(platform::ui::Application& application) override;

    void onGetNetworkState(int state) override;
    void onGetPermissionState(int state) override;

    /// How long the launch holds the main thread (one second; the clock moves by it in tests).
    static constexpr double kLaunchWaitSeconds = 1.0;

  private:
    void waitAtLaunch();
};

}  // namespace vomo
