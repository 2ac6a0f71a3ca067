#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/GoodsListCellDelegate.h"
#include "app/Common/GoodsSearchHistoryPanelDelegate.h"
#include "app/Common/IndexActivityCellDelegate.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Models/ProductListModel.h"
#include "app/Shop/GoodsSortMenu.h"
#include "app/Shop/MerchantCategoryModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/DropDownMenu.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class FlatSegmentedControl;
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

class GoodsSearchHistoryPanel;

/// What the goods list lists (`SellerGoodsListVC::handelRequestGoodsType`).
enum GoodsListRequestType : long {
    /// All goods of one shop.
    GoodsListAllGoods = 0,
    /// The goods of one shop matching a keyword.
    GoodsListShopKeyword = 1,
    /// The goods of one category of a shop.
    GoodsListShopCategory = 2,
    /// The goods of all shops near the delivery location matching a keyword.
    GoodsListNearbySearch = 3,
};

/// A list of goods, two to a row, in one of four modes (segue "pushtosellergoodslist"): all goods, a keyword
/// or a category of one shop (the shop home opens these; the three change into one another here), or a
/// keyword search near the delivery location (the home page opens it; it stays so). The shopper searches
/// with the keyword history, picks a category and a sort order from the drop-down menu (shop modes) or a
/// sort key from the sort bar (nearby), pages through the list, adds goods to the cart and opens them.
///
/// The next page is asked for only after a page said there is one, so a page that failed or was cancelled is
/// asked for again. Leaving the screen cancels its requests and puts the loading indicator and the list's
/// refreshing away; a login repeats the current list from its first page.
class SellerGoodsListVC : public BaseViewController,
                          public platform::ui::TableViewDataSource,
                          public platform::ui::TableViewDelegate,
                          public platform::ui::DropDownMenuDataSource,
                          public platform::ui::DropDownMenuDelegate,
                          public GoodsListCellDelegate,
                          public IndexActivityCellDelegate,
                          public GoodsSearchHistoryPanelDelegate {
  public:
    ~SellerGoodsListVC() override;

    // Inputs.
    long handelRequestGoodsType = GoodsListAllGoods;
    std::string queryKeyWord;
    std::string outletId;
    std::string cateNo;
    /// The shop the shop home hands on; kept, read by nothing here.
    std::shared_ptr<MerchantModel> merchantModel;

    // Paging and sorting.
    long _page = 1;
    long _pageSize = 10;
    bool isLoadMore = false;
    std::string sortStr = "default";
    std::string descOrAsc = "desc";
    long segmentIndex = 0;
    bool priceSortTypeBool = true;
    bool distSortTypeBool = true;

    /// The rows of the shop modes: one or two goods each, in reply order.
    std::vector<std::vector<GoodsModel>> dataArray;
    /// The rows of the nearby search.
    std::vector<std::vector<ProductListModel>> productRows;
    std::vector<MerchantCategoryModel> categoryOneLevelArray;
    bool loadCategoryFail = false;
    const std::vector<std::string> sorts = GoodsSortMenu::titles();
    std::shared_ptr<LocationModel> locationModel;
    ProductListModel tempProductListModel;

    std::shared_ptr<GoodsSearchHistoryPanel> searchPanel;
    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The goods table's distance from the top: 40 under the nearby sort bar, else 0.
    double topConstraint = 0;
    std::weak_ptr<platform::ui::DropDownMenu> menu;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    std::shared_ptr<platform::ui::FlatSegmentedControl> sortBar;

    // Requests.
    void requestAllGoods();
    void searchGoodsBykeyword();
    void requestCategoryGoodsByCateNo(const std::string& categoryNo, const std::string& queryWord,
                                      const std::string& sortFieldName, const std::string& sortType);
    void searchGoodsBykeywordFromIndex();
    void loadMerchantCateData();
    /// The pull-down: the nearby search from its first page.
    void refreshData();
    /// The load-more footer: the next page of the current list.
    void loadMore();
    /// A tap on the nearby sort bar.
    void segmentClick(long index);

    /// This screen's reply reader for list and cart replies.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorTipsHandle(platform::foundation::JsonView reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    void cartToolbarBtnClick(platform::ui::Button& sender);

    // Search panel.
    void goodsSearchHistoryPanelSearch(GoodsSearchHistoryPanel& panel, const std::string& keyword,
                                       bool picked) override;
    void goodsSearchHistoryPanelWillShow(GoodsSearchHistoryPanel& panel) override;

    // Rows.
    void goodsListCellBtnClick(platform::ui::Button& sender) override;
    void goodsListCellAddToCartBtnClick(platform::ui::Button& sender) override;
    void indexActivityCellBtnClick(const ProductListModel& model) override;
    void indexActivityCellBtnAddToCartBtnClick(const ProductListModel& model) override;

    // Table.
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         platform::ui::IndexPath indexPath) override;

    // Drop-down menu.
    long numberOfColumnsInMenu(platform::ui::DropDownMenu& menu) override;
    long numberOfRowsInColumn(platform::ui::DropDownMenu& menu, long column) override;
    std::string titleForRowAtIndexPath(platform::ui::DropDownMenu& menu,
                                       const platform::ui::DropDownIndexPath& indexPath) override;
    std::string imageNameForRowAtIndexPath(platform::ui::DropDownMenu& menu,
                                           const platform::ui::DropDownIndexPath& indexPath) override;
    long numberOfItemsInRow(platform::ui::DropDownMenu& menu, long row, long column) override;
    std::string titleForItemsInRowAtIndexPath(platform::ui::DropDownMenu& menu,
                                              const platform::ui::DropDownIndexPath& indexPath) override;
    std::string imageNameForItemsInRowAtIndexPath(platform::ui::DropDownMenu& menu,
                                                  const platform::ui::DropDownIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::DropDownMenu& menu,
                                 const platform::ui::DropDownIndexPath& indexPath) override;
    /// The table's row choice; the menu's has its own signature.
    using platform::ui::TableViewDelegate::didSelectRowAtIndexPath;

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleShopReply(platform::foundation::JsonView reply,
                         const std::optional<platform::foundation::Error>& error, long mode,
                         bool loadingMore);
    void handleNearbyReply(const nlohmann::json& reply,
                           const std::optional<platform::foundation::Error>& error, bool loadingMore);
    void handleCategories(const nlohmann::json& reply);
    /// Sends the current mode's list request.
    void requestCurrentList();
    void resetPaging();
    void showErrorView(long status, const std::string& buttonTitle, const std::string& message);
    void showNoNearbyGoods();
    void showListFromTop();
    /// The goods table's top inset (the bars over it) and its bottom inset (the bottom bar).
    void setTableInsetTop(double top);
    void createMenu();
    void initView();
    void addToCart(const std::string& prodNo, const std::string& picUrl, bool nearby);
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    void showLoading();
    void hideLoading();
    void endRefreshing();
    platform::ui::Label* priceLabel() const;
    std::optional<GoodsModel> goodsOfButton(const platform::ui::Button& sender, long firstTag,
                                            bool byUtils) const;

    /// The goods last tapped in a shop mode, for the goods detail segue.
    std::optional<GoodsModel> tappedGoods_;
    std::shared_ptr<platform::ui::ImageView> emptyImage_;
    std::weak_ptr<platform::ui::View> hudView_;
    bool keyboardAsked_ = false;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
