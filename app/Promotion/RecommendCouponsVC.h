#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/Common/QKQKUMShareViewDelegate.h"
#include "app/Models/CouponModel.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class AttributedString;
class Button;
class Label;
}  // namespace platform::ui

namespace vomo {

class QKQKUMShareView;
class RequestManager;

/// The recommend-to-friends page: how many friends took the shopper's recommendation, the coupons it
/// earned and the activity's rules, from the back end's share information, and the button "邀请好友"
/// that opens the share panel over a dimmed page. The panel shows the QR code of the recommendation
/// link and shares it to a WeChat friend or to WeChat moments.
///
/// The panel and the dimming button lie on the navigation controller's view; the panel is built when
/// the page loads and again when the share information arrives, each build replacing the last. The
/// page's request is not cancelled when it leaves; its reply is read while the page lives.
class RecommendCouponsVC : public platform::ui::ViewController, public QKQKUMShareViewDelegate {
  public:
    static constexpr long kGrayBackgroundTag = 8888;
    static constexpr const char* kDefaultShareTitle = "青禾到家，注册就送，现金券等你来领";
    static constexpr const char* kDownloadPage = "wap/daro_app_download.html";

    RecommendCouponsVC();
    ~RecommendCouponsVC() override;

    std::shared_ptr<RequestManager> requestManager;
    CouponModel couponModel;
    std::shared_ptr<platform::ui::Label> friendsNumLab;
    std::shared_ptr<platform::ui::Label> couponNumLab;
    std::shared_ptr<platform::ui::Label> tivityRulesLab;
    std::shared_ptr<platform::ui::Button> inviteBtn;
    std::shared_ptr<QKQKUMShareView> shareView;
    std::shared_ptr<platform::ui::Button> bgClickBtn;
    std::string shareTitle;
    std::string shareContent;

    /// The rules numbered from 1, one "%d.%@\n" each (the empty text for none).
    static std::string numberedRules(const std::vector<std::string>& rules);
    /// "您已获得 %@ 张优惠券，请前往“我的-优惠券”查看" with the count red in the 14-point system font.
    static platform::ui::AttributedString couponCountText(const std::string& count);

    void showRecommendCouponsBtn(platform::ui::Button& sender);
    void showGrayBackgroundBtn();
    void removeGrayBackground();
    void QKQKUMShareViewBtnClick(platform::ui::Button& sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void createGrayBackground();
    void createShareView();
    void getCouponInfo();
    void handleCouponInfo(const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error);
    /// Where the panel and the dimming button lie: the navigation controller's view, else the page's.
    platform::ui::View& panelContainer();

    std::weak_ptr<platform::ui::View> hudView_;
};

}  // namespace vomo
