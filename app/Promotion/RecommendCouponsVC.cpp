/*
 * Shows a referral page: a card with the count of friends referred and coupons earned, numbered
 * activity rules, and an invite button opening a share panel over a dimmed screen for WeChat chats
 * or timeline. viewDidLoad builds the dimming button and a first panel, then asks for the share
 * information; handleCouponInfo fills the labels and rebuilds the panel so its QR code uses the
 * returned link. The request and share callbacks hold the controller weakly, so a late reply after
 * it is gone is dropped. The dimming button and panel sit on the navigation controller's view when
 * there is one, otherwise on this view.
 */
#include "app/Promotion/RecommendCouponsVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/QKQKUMShareView.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/services/QrCode.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

// couponCountText replaces the "%@" with the count.
constexpr const char* kRecommendCountText = "您已获得 %@ 张优惠券，请前往“我的-优惠券”查看";
// Where the count starts: right after "您已获得 ".
constexpr std::size_t kRecommendCountStart = 5;
constexpr double kRecommendMargin = 15;

Color recommendRed() {
    return Color::colorWithRGB255(251, 89, 101);
}

std::shared_ptr<ui::Label> recommendLabel(const Rect& frame, double size, Color color) {
    auto label = ui::Label::create(frame);
    label->font = ui::Font::systemFontOfSize(size);
    label->textColor = color;
    return label;
}

}  // namespace

RecommendCouponsVC::RecommendCouponsVC() {
    setTitle("推荐给好友");
}

// The buttons' action lambdas capture a raw `this`, so their targets are removed before the
// controller goes.
RecommendCouponsVC::~RecommendCouponsVC() {
    if (inviteBtn) {
        inviteBtn->removeTarget(this);
    }
    if (bgClickBtn) {
        bgClickBtn->removeTarget(this);
        bgClickBtn->removeFromSuperview();
    }
    if (shareView) {
        shareView->removeFromSuperview();
    }
}

// {"a", "b"} gives "1.a\n2.b\n"; an empty list gives empty text.
std::string RecommendCouponsVC::numberedRules(const std::vector<std::string>& rules) {
    std::string text;
    int number = 1;
    for (const auto& rule : rules) {
        text += std::to_string(number++) + "." + rule + "\n";
    }
    return text;
}

// Count "3" is placed at the marker and colored over the range {5, 1}; the length is in UTF-16
// units, and an empty count gives an empty range.
ui::AttributedString RecommendCouponsVC::couponCountText(const std::string& count) {
    std::string text = kRecommendCountText;
    text.replace(text.find("%@"), 2, count);
    ui::AttributedString attributed(text);
    const ui::TextRange range{kRecommendCountStart, foundation::utf16Length(count)};
    attributed.addForegroundColor(Color::redColor(), range);
    attributed.addFont(ui::Font::systemFontOfSize(14), range);
    return attributed;
}

void RecommendCouponsVC::loadView() {
    ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(Color::colorWithRGB255(245, 245, 246));
    const double width = screenWidth();
    // Content starts below the status and navigation bars; the card is 200 high, so the rules
    // caption at top+215 leaves a 15-point gap.
    const double top = ui::Application::statusBarHeight + ui::NavigationBar::kHeight;

    auto card = ui::View::create(Rect{0, top, width, 200});
    card->setBackgroundColor(Color::whiteColor());
    root.addSubview(card);
    auto friendsCaption = recommendLabel(Rect{0, 20, width, 20}, 14, Color::darkGrayColor());
    friendsCaption->textAlignment = ui::TextAlignment::Center;
    friendsCaption->setText("已成功推荐好友（人）");
    card->addSubview(friendsCaption);
    friendsNumLab = recommendLabel(Rect{0, 48, width, 50}, 40, recommendRed());
    friendsNumLab->textAlignment = ui::TextAlignment::Center;
    card->addSubview(friendsNumLab);
    couponNumLab = recommendLabel(Rect{kRecommendMargin, 120, width - 2 * kRecommendMargin, 60}, 13,
                                  Color::darkGrayColor());
    couponNumLab->textAlignment = ui::TextAlignment::Center;
    couponNumLab->numberOfLines = 0;
    card->addSubview(couponNumLab);

    auto rulesCaption = recommendLabel(Rect{kRecommendMargin, top + 215, width, 20}, 15, Color::blackColor());
    rulesCaption->setText("活动规则");
    root.addSubview(rulesCaption);
    // Zero height until handleCouponInfo fits it to the rules text.
    tivityRulesLab = recommendLabel(Rect{kRecommendMargin, top + 240, width - 2 * kRecommendMargin, 0}, 13,
                                    Color::darkGrayColor());
    tivityRulesLab->numberOfLines = 0;
    root.addSubview(tivityRulesLab);

    // A 44-high button 74 from the bottom leaves 30 below it; FlexibleTopMargin keeps that gap on
    // resize.
    inviteBtn = ui::Button::create(
        ui::Button::ButtonType::Custom,
        Rect{kRecommendMargin, root.bounds().height() - 74, width - 2 * kRecommendMargin, 44});
    inviteBtn->autoresizingMask = ui::View::FlexibleTopMargin;
    inviteBtn->setTitle("邀请好友", Control::Normal);
    inviteBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    inviteBtn->titleLabel().font = ui::Font::systemFontOfSize(17);
    inviteBtn->setBackgroundColor(recommendRed());
    inviteBtn->layer().cornerRadius = 4;
    inviteBtn->addTarget(this, "showRecommendCouponsBtn:", Control::TouchUpInside, [this](Control& sender) {
        showRecommendCouponsBtn(static_cast<ui::Button&>(sender));
    });
    root.addSubview(inviteBtn);
}

void RecommendCouponsVC::viewDidLoad() {
    ViewController::viewDidLoad();
    createGrayBackground();
    createShareView();
    getCouponInfo();
}

void RecommendCouponsVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The panel is closed on each appearance and each disappearance.
    removeGrayBackground();
}

void RecommendCouponsVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    removeGrayBackground();
}

// MARK: the share information

void RecommendCouponsVC::getCouponInfo() {
    if (!requestManager) {
        requestManager = RequestManager::manager();
    }
    // Cleared before asking, so a failed request leaves no earlier link, and the panel and sharing
    // use the download page.
    couponModel = CouponModel{};
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    std::weak_ptr<RecommendCouponsVC> weakSelf =
        std::static_pointer_cast<RecommendCouponsVC>(shared_from_this());
    requestManager->requestShareCouponInfoCompletion(
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleCouponInfo(reply, error);
            }
        });
}

void RecommendCouponsVC::handleCouponInfo(const nlohmann::json& reply,
                                          const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // Without share information the page keeps what it shows (rather than "(null)" everywhere).
    if (error || !obj.is_object()) {
        return;
    }
    // Filled from obj by key mapping.
    couponModel = foundation::objectWithKeyValues<CouponModel>(obj);
    friendsNumLab->setText(couponModel.numOfFrendsShared.value_or(""));
    shareTitle = couponModel.title.value_or("");
    shareContent = couponModel.content.value_or("");
    // The rule list becomes numbered text and is stored back on the model.
    couponModel.activityRulesStr = numberedRules(couponModel.activityRules);
    couponNumLab->setAttributedText(couponCountText(couponModel.numOfCoupons.value_or("")));
    tivityRulesLab->setText(*couponModel.activityRulesStr);
    Rect rules = tivityRulesLab->frame();
    // Fits the label's height to its text at its width, with a 10000-point cap.
    rules.size.height = tivityRulesLab->sizeThatFits(ui::Size{rules.width(), 10000}).height;
    tivityRulesLab->setFrame(rules);
    // Rebuilt so the QR code encodes the returned link.
    createShareView();
}

// MARK: the panel

ui::View& RecommendCouponsVC::panelContainer() {
    if (auto* navigation = navigationController()) {
        return *navigation->view();
    }
    return *view();
}

// Hidden, transparent and full-screen; once shown, a tap anywhere closes the panel.
void RecommendCouponsVC::createGrayBackground() {
    bgClickBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Screen::mainScreen().bounds());
    bgClickBtn->setBackgroundColor(Color::clearColor());
    bgClickBtn->tag = kGrayBackgroundTag;
    bgClickBtn->accessibilityIdentifier = "shareBackground";
    bgClickBtn->addTarget(this, "removeGrayBackground", Control::TouchUpInside,
                          [this](Control&) { removeGrayBackground(); });
    panelContainer().addSubview(bgClickBtn);
    bgClickBtn->setHidden(true);
}

void RecommendCouponsVC::createShareView() {
    // The previous panel is taken off first, so only one is attached.
    if (shareView) {
        shareView->removeFromSuperview();
    }
    shareView = ui::Nib::firstObjectOfNib<QKQKUMShareView>(QKQKUMShareView::kNibName);
    if (!shareView) {
        return;
    }
    shareView->setBackgroundColor(Color::whiteColor());
    // The panel's buttons reach QKQKUMShareViewBtnClick through this delegate.
    shareView->delegate = std::dynamic_pointer_cast<QKQKUMShareViewDelegate>(shared_from_this());
    shareView->setHidden(true);
    // A missing or empty link becomes the base address plus the download page, written into the
    // model so sharing uses the same link.
    if (!couponModel.linkAddress || couponModel.linkAddress->empty()) {
        couponModel.linkAddress = AppConfig::baseUrl() + kDownloadPage;
    }
    auto& qr = *shareView->shareFriendImageView;
    // The QR image is made at the image view's width, truncated to an integer.
    qr.setImage(
        services::QrCode::imageForText(*couponModel.linkAddress, static_cast<int>(qr.frame().width())));
    panelContainer().addSubview(shareView);
    shareView->setCenter(view()->center());
}

void RecommendCouponsVC::showRecommendCouponsBtn(ui::Button&) {
    showGrayBackgroundBtn();
}

void RecommendCouponsVC::showGrayBackgroundBtn() {
    if (!shareView) {
        return;
    }
    bgClickBtn->setHidden(false);
    shareView->setHidden(false);
    // Both are raised on each showing, the panel last so it sits above the dimming.
    panelContainer().bringSubviewToFront(bgClickBtn.get());
    panelContainer().bringSubviewToFront(shareView.get());
    // This animation captures `this`, unlike the close animation's completion.
    ui::View::animateWithDuration(0.3, [this] {
        bgClickBtn->setAlpha(0.3);
        bgClickBtn->setBackgroundColor(Color::blackColor());
        shareView->setAlpha(1);
    });
    Utils::imitateIOS7AlertViewAnimationWithView(*shareView, 0.2);
}

void RecommendCouponsVC::removeGrayBackground() {
    // With no panel there is nothing to close.
    if (!shareView) {
        return;
    }
    ui::View::animateWithDuration(
        0.3,
        [this] {
            bgClickBtn->setAlpha(0);
            bgClickBtn->setBackgroundColor(Color::clearColor());
            shareView->setAlpha(0);
        },
        [panel = std::weak_ptr<QKQKUMShareView>(shareView)](bool) {
            if (auto view = panel.lock()) {
                view->setHidden(true);
            }
        });
}

void RecommendCouponsVC::QKQKUMShareViewBtnClick(ui::Button& sender) {
    // Falls back to the default title when the reply gave none.
    if (shareTitle.empty()) {
        shareTitle = kDefaultShareTitle;
    }
    auto& share = services::ShareService::shared();
    // Without share information (its request failed) the link is the download page, as the panel shows.
    const std::string link = couponModel.linkAddress && !couponModel.linkAddress->empty()
                                 ? *couponModel.linkAddress
                                 : AppConfig::baseUrl() + kDownloadPage;
    // Both WeChat data blocks are filled before the tag is read, so an unknown tag returns after
    // setting them without posting.
    share.wechatTimelineData.url = link;
    share.wechatSessionData.title = shareTitle;
    share.wechatSessionData.text = shareContent;
    share.wechatSessionData.url = link;
    services::SharePlatform target;
    std::string content;
    // The friend tag posts to chats with the title; the circle tag posts to the timeline with the
    // content.
    if (sender.tag == QKQKUMShareView::kFriendTag) {
        target = services::SharePlatform::WechatSession;
        content = shareTitle;
    } else if (sender.tag == QKQKUMShareView::kFriendCircleTag) {
        target = services::SharePlatform::WechatTimeline;
        content = shareContent;
    } else {
        return;
    }
    std::weak_ptr<RecommendCouponsVC> weakSelf =
        std::static_pointer_cast<RecommendCouponsVC>(shared_from_this());
    // On success the panel closes if the controller still exists, and the line is logged either
    // way; any other response code does nothing.
    share.postSNSWithTypes({target}, content, "ic_share", false, false, this, [weakSelf](int responseCode) {
        if (responseCode != services::kShareResponseSuccess) {
            return;
        }
        if (auto self = weakSelf.lock()) {
            self->removeGrayBackground();
        }
        foundation::logLine("分享成功！");
    });
}

}  // namespace vomo
