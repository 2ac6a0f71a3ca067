#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Promotion/NearbyShopGoodsDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// One shop's limited-purchase goods, three to a row, under "限购活动" (the goods detail, the shop home and
/// the nearby limited-purchase list open it with `shopId`). The shopper opens a goods, adds goods to the
/// cart, goes to the shop's home (the "店铺" button) and to the cart (the round cart button on the bottom
/// bar, whose badge shows the cart quantity that list and cart replies report).
///
/// Requests are never cancelled: each holds the screen until its reply, which updates it even after the
/// screen has left its stack. A login refreshes the list from its first page.
class NearbyShopGoodsVC : public BaseViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public NearbyShopGoodsDelegate {
  public:
    static constexpr long kPageSize = 9;

    ~NearbyShopGoodsVC() override;

    std::string shopId;
    void setShopId(std::string value) { shopId = std::move(value); }

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The rows: up to three goods each, in reply order.
    std::vector<std::vector<GoodsModel>> dataArray;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    /// The last list reply, whole (null before the first).
    std::shared_ptr<const nlohmann::json> dic;
    /// The delivery location, read when the screen loads; nothing here asks for it.
    std::shared_ptr<LocationModel> locationModel;

    long _page = 1;
    long _pageSize = kPageSize;
    bool isLoadMore = false;

    /// Sends the list request for the current page.
    void getShopGoodsPage();
    /// The pull-down: the list from its first page.
    void refreshData();
    /// The load-more footer: the current page, added to the rows.
    void loadMore();
    void gotoShop();
    void cartToolbarBtnClick(platform::ui::Button& sender);

    /// This screen's reply reader for list and cart replies; it also keeps the cart badge.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    /// The picture of the empty state, made the first time that state shows.
    const std::shared_ptr<platform::ui::ImageView>& emptyImage() const { return emptyImage_; }
    platform::ui::Label* badgeLabel() const;

    void nearbyShopActivityBtnClick(platform::ui::Button& sender,
                                    const platform::ui::TouchEvent& event) override;
    void nearbyShopActivityAddToCartBtnClick(platform::ui::Button& sender,
                                             const platform::ui::TouchEvent& event) override;

    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void handleListReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void createToolbar();
    void showErrorView(long status, const std::string& buttonTitle, const std::string& message);
    void showEmptyState();
    void endRefreshing();
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    /// The goods of the row under `event` at slot `sender.tag − firstTag`, when there is one.
    std::optional<GoodsModel> goodsAt(const platform::ui::Button& sender,
                                      const platform::ui::TouchEvent& event, long firstTag) const;

    std::optional<GoodsModel> chosenGoods_;
    std::shared_ptr<platform::ui::ImageView> emptyImage_;
    std::shared_ptr<platform::ui::Button> shopButton_;
    std::weak_ptr<platform::ui::View> hudView_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
