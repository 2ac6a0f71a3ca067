#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/IndexActivityCellDelegate.h"
#include "app/Home/IndexNormalCellDelegate.h"
#include "app/Home/IndexPromotionModel.h"
#include "app/Models/LocationModel.h"
#include "app/Models/ProductListModel.h"
#include "app/Models/ShopListModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

/// The promotion page (segue "pushToIndexActivtyVC" from the home page): a summary row with the number of
/// nearby shops and goods taking part, then one section per shop, a header row with its name and distance
/// and its goods two to a row. A goods opens its detail, a shop header its shop home; a goods' add button
/// puts it in the cart, whose total and count the bottom bar then shows, and the bar's cart button leads to
/// the cart tab.
///
/// A list reply replaces the list when its request asked for page 1 and extends it otherwise; coming back
/// to the page keeps the page counter, so the next load-more asks for the page after those shown. Each shop
/// section keeps its own goods rows, whatever its shop id. Requests are not cancelled: a reply holds the
/// page until it comes.
class IndexActivityVC : public BaseViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public IndexActivityCellDelegate,
                        public IndexNormalCellDelegate {
  public:
    static constexpr double kSummaryRowHeight = 36;
    static constexpr double kShopRowHeight = 54;

    /// One shop section: the shop and its goods rows, one or two goods each, in reply order.
    struct ShopSection {
        std::shared_ptr<ShopListModel> shop;
        std::vector<std::vector<ProductListModel>> rows;
    };

    ~IndexActivityVC() override;

    /// The promotion to show; set by the opener (none when the opener had no id).
    std::optional<std::string> promotionId;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::vector<ShopSection> sectionArray;
    /// The "obj" of the last successful list reply.
    IndexPromotionModel indexPromotionModel;
    /// The chosen location, read once when the page loads.
    std::shared_ptr<LocationModel> locationModel;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    /// The page the next list request asks for.
    long page = 1;
    long pageSize = 10;
    /// The goods and the shop of the last tap, for the segue that follows it.
    ProductListModel tempProductListModel;
    std::shared_ptr<ShopListModel> tempShopListModel;

    void getPromotionPage();
    /// The pull-down: the list from its first page.
    void refreshData();
    /// The load-more footer: the page after those shown.
    void loadMore();

    /// Reads an add-to-cart reply into the error view, the alerts and the bar.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    void cartToolbarBtnClick(platform::ui::Button& sender);

    // Rows.
    void indexActivityCellBtnClick(const ProductListModel& model) override;
    void indexActivityCellBtnAddToCartBtnClick(const ProductListModel& model) override;
    /// The header row's own button leads nowhere here.
    void indexNormalCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void sellerHomelBtnClick(const std::shared_ptr<ShopListModel>& shop) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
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
    void handleListReply(const nlohmann::json& reply, long requestedPage);
    void appendShops(const nlohmann::json& shopList);
    void addToCart(const ProductListModel& goods);
    void showErrorView(long status, const std::string& buttonTitle, const std::string& message);
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    void endRefreshing();
    platform::ui::View* barView(long tag) const;

    std::weak_ptr<platform::ui::View> hud_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
