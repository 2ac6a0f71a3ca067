#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Promotion/NearbyShopActivityCellMoreDelegate.h"
#include "app/Promotion/NearbyShopActivityDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class ImageView;
class TableView;
}  // namespace platform::ui

namespace vomo {

class ButtonBadge;
class ShopListModel;

/// The shops near the chosen delivery location that run limited-purchase offers, each with its limited
/// goods three to a row, under a banner and the line "附近%@个门店，共%@件限购商品". The home page opens it
/// ("pushtoNearbyLimitBuy") and may name its title. From here the shopper opens a goods, a shop's home or
/// the shop's own limited list, and adds goods to the cart; the cart button's badge shows the quantity
/// the last add reported.
///
/// Nothing is asked without a cached location. The screen cancels its requests when it disappears (their
/// completions then never run); a login reloads the list from its first page.
class NearbyShopActivityVC : public BaseViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public NearbyShopActivityDelegate,
                             public NearbyShopActivityCellMoreDelegate {
  public:
    static constexpr long kPageSize = 10;

    NearbyShopActivityVC();
    ~NearbyShopActivityVC() override;

    std::string titileStr;
    /// The navigation title, set before the page is shown.
    void setTitileStr(std::string title);

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<LocationModel> locationModel;
    /// Per shop, in reply order: its goods rows of up to three. Index-aligned with `shopsArray`.
    std::vector<std::vector<std::vector<GoodsModel>>> dataArray;
    std::vector<std::shared_ptr<ShopListModel>> shopsArray;
    std::string bannerImgUrlStr;
    /// The "obj" of the last list reply (null before the first).
    std::shared_ptr<const nlohmann::json> dic;
    std::shared_ptr<platform::ui::Button> rightBtn1;

    long _page = 1;
    long _pageSize = kPageSize;
    bool isLoadMore = false;

    void loadData();
    /// The pull-down: the list from its first page.
    void refreshData();
    /// The load-more footer: the current page, added to the shops.
    void loadMore();
    void myShoppingCar();

    /// This screen's reader of a reply's envelope, for list and cart replies.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    /// The picture of the empty state, made the first time that state shows.
    const std::shared_ptr<platform::ui::ImageView>& emptyImage() const { return emptyImage_; }
    const ButtonBadge& cartBadge() const { return *rightBtn1Badge_; }

    /// The text "%ld" the badge shows for a cart quantity as the reply gives it.
    static std::string badgeText(const nlohmann::json& quantity);

    void nearbyShopActivityBtnClick(platform::ui::Button& sender,
                                    const platform::ui::TouchEvent& event) override;
    void nearbyShopActivityAddToCartBtnClick(platform::ui::Button& sender,
                                             const platform::ui::TouchEvent& event) override;
    void nearbyShopActivityBottomClick(platform::ui::Button& sender,
                                       const platform::ui::TouchEvent& event) override;
    void nearbyShopActivityCellMoreBtnClick(const std::shared_ptr<ShopListModel>& shop) override;

    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleListReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void showErrorView(long status, const std::string& buttonTitle, const std::string& message);
    void showEmptyState();
    void endRefreshing();
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    /// The shop of table section `section`, when there is one.
    std::shared_ptr<ShopListModel> shopInSection(long section) const;
    /// The goods at slot `sender.tag − firstTag` of the goods row under `event`, when there is one.
    std::optional<GoodsModel> goodsAt(const platform::ui::Button& sender,
                                      const platform::ui::TouchEvent& event, long firstTag) const;

    std::shared_ptr<ShopListModel> chosenShop_;
    std::optional<GoodsModel> chosenGoods_;
    std::unique_ptr<ButtonBadge> rightBtn1Badge_;
    std::shared_ptr<platform::ui::ImageView> emptyImage_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
