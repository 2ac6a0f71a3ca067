#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Shop/GoodsDetailHeaderCellDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

class ZeroSelectListItem;

/// One goods item ("First"/"GoodsDetail", or the segues "pushtogoodsdetailfromsellerhome" and
/// "pushtogoodsdetailfromsellergoodslist"): its pictures, a price header (plain, flash-sale countdown or
/// limited purchase), its shop with a consult button, the entry to its image-text page and, for a
/// life-service goods, the service text; a bottom bar adds it to the cart and leads to the cart. The opener
/// sets `commoSkuNo` and `pushFromWhere` (a `GoodsDetailSource`), which decides where the cart and
/// enter-shop buttons lead.
///
/// Leaving the screen cancels its requests (a cancelled request reports nothing) and takes its loading
/// indicator down; the shopper's retry or a new appearance's events load again. The sale countdown runs to
/// a deadline fixed when the reply arrived, so configuring the header again never turns it back.
class GoodsDetail : public BaseViewController,
                    public platform::ui::TableViewDataSource,
                    public platform::ui::TableViewDelegate,
                    public platform::ui::BannerCarouselDataSource,
                    public platform::ui::BannerCarouselDelegate,
                    public platform::ui::AlertViewDelegate,
                    public GoodsDetailHeaderCellDelegate {
  public:
    static constexpr long kPhoneAlertTag = 1001;

    ~GoodsDetail() override;

    // Inputs.
    std::string commoSkuNo;
    long pushFromWhere = 0;

    // What the last successful load gave.
    nlohmann::json dic;
    /// Handed to the image-text page: the goods reply, then each add-to-cart reply.
    nlohmann::json tuWenDic;
    GoodsModel goodsModel;
    /// 0 plain, 1 to 3 flash sale ("secKillState"), 4 limited purchase ("tag"."type" 2).
    long goodsDetailType = 0;
    std::optional<std::string> tuwenHtmlStr;
    std::string xnSettingIdStr;
    std::string outletIdStr;
    std::string phoneStr;
    std::vector<std::string> seckillInfoList;
    std::vector<std::string> bannerURLsArray;
    /// 0 before the first successful load, 3 after.
    long rowCount = 0;
    std::string serviceAreaStr;
    std::string serviceLengthStr;
    std::string serviceTimeStr;
    std::string serviceContentStr;
    std::string allStr;
    /// True while the screen is not visible: a load then shows no loading indicator.
    bool isHideWaitViewBool = false;
    std::vector<std::shared_ptr<ZeroSelectListItem>> selectListItems;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::BannerCarousel> cycleScrollView;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    std::shared_ptr<platform::ui::Button> rightButton;

    void loadData();
    /// This screen's reply reader: error view, add button, cart total and badge.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    void requestAddToCart();
    void cartToolbarBtnClick(platform::ui::Button& sender);
    void shopNameBtnClick();
    void inSellerHomeBtnClick();
    void consultationBtnClick();
    void telephoneBtnClick();
    void rightBtnClick();
    void tapTypeNameBtnClick();
    /// The header's countdown ended: load again, though only once for a sale that had already ended when
    /// it was loaded.
    void goodsDetailHeaderSeckillListTimeOut() override;
    /// The height of a recommendation row; the screen shows none.
    static double calculateGoodsDetailRecommendCellHeight();
    /// The height of the service text in the 14-point system font at the width the screen gives it (210
    /// on a 320-point screen, else 291), rounded up.
    static double serviceTextHeight(const std::string& text);

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    // Carousel.
    long numberOfPagesInCarousel(platform::ui::BannerCarousel& carousel) override;
    std::string urlOfPage(platform::ui::BannerCarousel& carousel, long index) override;
    platform::ui::ImagePtr placeholderImageOfPage(platform::ui::BannerCarousel& carousel,
                                                  long index) override;
    void didSelectPage(platform::ui::BannerCarousel& /*carousel*/, long /*index*/) override {}

    // Phone alert.
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    bool shouldPerformSegueWithIdentifier(const std::string& identifier,
                                          platform::ui::Responder* sender) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleGoodsReply(const nlohmann::json& reply);
    void showBanner();
    void styleAddButton();
    void buildServiceText();
    void showErrorView(long status, const std::string& buttonTitle, const std::string& message);
    /// Selects tab `tab` and cuts this screen's stack back to its root without animation.
    void openSellerHome();
    void showLoading();
    void hideLoading();
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);

    /// The loop time at which the loaded sale's countdown reaches zero; none without a sale.
    std::optional<double> seckillDeadline_;
    /// The loaded sale had ended already ("timeRemain" 0 or less).
    bool loadedSaleEnded_ = false;
    /// A load has been asked for by a header whose sale had already ended.
    bool reloadedForEndedSale_ = false;
    /// Sends the chat record, which must outlive the screen's leaving for the chat.
    std::shared_ptr<RequestManager> chatRecordManager_;
    std::weak_ptr<platform::ui::View> hudView_;
    platform::foundation::NotificationCenter::Token loginObserver_;
    platform::foundation::NotificationCenter::Token seckillObserver_;
};

}  // namespace vomo
