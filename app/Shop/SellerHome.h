#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/SimpleTabDataSource.h"
#include "app/Common/SimpleTabDelegate.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Shop/HomeGoodsHeaderCell3Delegate.h"
#include "app/Shop/MerchantCategoryModel.h"
#include "app/Shop/QKO2OSellerHomeBannerCellDelegate.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell1Delegate.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell2Delegate.h"
#include "app/Shop/SellerHeaderCellDelegate.h"
#include "app/Shop/ShopConsult.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/DropDownMenu.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::foundation {
class Notification;
}

namespace platform::ui {
class BarButtonItem;
class Button;
class SearchBar;
class TableView;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

class RequestManager;
class SimpleTab;
class ZeroSelectListItem;
class ZeroSelectListViewController;

/// The home page of one shop ("First"/"SellerHome", the destination of "pushtosellerhome"). Its table
/// shows in section 0 the shop's header row (name, opening times, monthly sales, consult buttons), its
/// promotion tags and its banners, and in section 1 the goods listing under the shop's own tabs; a cart
/// bar lies along the bottom.
///
/// The opener sets `outletId` (and may hand over the shop record it holds) and pushes it. The screen
/// loads the shop home when its view loads and again after a pull-down or a login. It reads every reply
/// envelope with its own `errorTipsHandle`. Its requests run through its own `RequestManager` and are
/// cancelled once the screen has disappeared; their completions hold the screen weakly, so a reply never
/// reaches a screen that went, and the cancel also takes down a loading indicator or a pull-down still
/// running, so the screen never comes back covered.
class SellerHome : public BaseViewController,
                   public platform::ui::TableViewDataSource,
                   public platform::ui::TableViewDelegate,
                   public SellerHeaderCellDelegate,
                   public HomeGoodsHeaderCell3Delegate,
                   public QKO2OSellerHomeBannerCellDelegate,
                   public QKO2OSellerHomeGoodsCell1Delegate,
                   public QKO2OSellerHomeGoodsCell2Delegate,
                   public SimpleTabDataSource,
                   public SimpleTabDelegate,
                   public platform::ui::DropDownMenuDataSource,
                   public platform::ui::DropDownMenuDelegate,
                   public platform::ui::AlertViewDelegate,
                   public platform::ui::SearchBarDelegate {
  public:
    static constexpr double kHeaderRowHeight = 90;
    static constexpr double kTagsRowHeight = 44;
    static constexpr double kExpandedTagHeight = 38;
    static constexpr double kCartBarHeight = 49;
    // The cart bar's parts, found again by tag.
    static constexpr long kCheckoutButtonTag = 10000;
    static constexpr long kCartButtonTag = 10001;
    static constexpr long kCartBadgeTag = 10002;
    static constexpr long kCartAmountTag = 10003;
    static constexpr double kSectionHeaderHeight = 44;
    /// The telephone consult's alert.
    static constexpr long kPhoneAlertTag = ShopConsult::kPhoneAlertTag;
    /// At most this many words stay in the search history.
    static constexpr std::size_t kMaxSearchWords = 10;

    /// One row of the goods listing: a title row (floor or promotion group) or a row of goods.
    struct ListingRow {
        /// A title row: its "Header" entry, {"floorTitle"} for a floor, {"type", "words"} for a promotion.
        std::optional<nlohmann::json> header;
        /// The goods of a goods row ("NotHeader" in the floors and promotions, the row itself in all goods).
        std::vector<std::shared_ptr<GoodsModel>> goods;
    };

    SellerHome();
    ~SellerHome() override;

    // Inputs.
    std::string outletId;
    /// The shop record the opener already holds; kept, not shown (the screen shows what it loads).
    std::shared_ptr<MerchantModel> merchantBasicInfoModel;
    void setMerchantBasicInfoModel(std::shared_ptr<MerchantModel> model) {
        merchantBasicInfoModel = std::move(model);
    }

    // The shop home reply.
    /// "obj" of the last shop home reply; an empty object before the first.
    nlohmann::json dic = nlohmann::json::object();
    /// The shop built from "obj"."outletInfo"; null until a reply carried one.
    std::shared_ptr<MerchantModel> merchantModel;
    std::optional<std::string> outletIdStr;
    /// The shop's customer-service chat setting; empty or absent: no chat.
    std::optional<std::string> xnSettingIdStr;
    std::optional<std::string> businessLicenseUrl;
    long long salesVolumeOfMonth = 0;
    /// The shop's telephone, taken when the header row is filled.
    std::optional<std::string> phoneStr;
    /// The promotion tags, each {"type", "words"}.
    nlohmann::json promotionArray = nlohmann::json::array();
    /// Complete addresses of the banners.
    std::vector<std::string> bannerURLsArray;
    /// The tab titles, one per "showGroup" entry.
    std::vector<std::string> scrollMenuTitlesArray;
    /// Whether the promotion tags row shows every tag.
    bool cellExpand = false;

    // Listing state.
    /// 0 floors, 1 all goods, 2 all goods with the menu open, 3 promotions.
    long tableViewStyle = 0;
    /// The page the next request of the listing asks for.
    long page = 1;
    long pageSize = 10;
    /// Goods to a listing row: 2, or 3 for the promotions.
    long cellItemColumns = 2;
    /// Whether the request under way extends the listing (a pull-up).
    bool isLoadMore = false;
    bool isDropMenuExpand = false;
    /// Height of the open menu's lists, as the menu reports it.
    double dropDownMenuHeight = 0;
    /// Which goods the all-goods listing asks for: 0 all, 1 by `queryKeyWord`, 2 of category `cateNo`.
    long handelRequestGoodsType = 0;
    std::string cateNo;
    std::string queryKeyWord;
    /// The chosen sort field and order; absent until the shopper picks a sort.
    std::optional<std::string> sortStr;
    std::optional<std::string> descOrAsc;
    /// "全部分类" first, then the shop's first-level categories.
    std::vector<MerchantCategoryModel> categoryOneLevelArray;
    std::vector<std::string> sorts;
    std::vector<ListingRow> dataArray;

    // Views.
    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The cart bar along the bottom edge.
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    /// Section 1's header with the tab strip and, once the shop has categories, the menu; built on first use.
    std::shared_ptr<platform::ui::View> sectionHeaderView;
    std::shared_ptr<SimpleTab> tab;
    std::shared_ptr<platform::ui::DropDownMenu> dropMenu;
    /// The more button and its menu's items ("首页", "购物车", "消息"); the menu shown last.
    std::shared_ptr<platform::ui::Button> rightBarBtn;
    std::vector<std::shared_ptr<ZeroSelectListItem>> selectListItems;
    std::weak_ptr<ZeroSelectListViewController> selectListVC;

    // Search.
    /// The search words, oldest first.
    std::vector<std::string> goodsSearchHistorys;
    std::shared_ptr<platform::ui::SearchBar> mSearchBar;
    std::shared_ptr<platform::ui::View> myTitleView;
    std::shared_ptr<platform::ui::BarButtonItem> cancelSearchBarItem;
    /// The search history, over the shop table while the search bar is edited.
    std::shared_ptr<platform::ui::TableView> searchResultsTBView;

    /// Loads the shop home.
    void loadData();
    /// Starts over from the shop home, back on the first tab (the pull-down, and after a login).
    void refreshData();
    /// The screen's own reading of a reply envelope (null reply: none came).
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    // The listing.
    /// The floors page `page`.
    void loadShopHomeDefaultGoods();
    void requestAllGoods();
    /// The goods of category `cateNo` (the arguments other than the sort are not sent).
    void requestCategoryGoodsByCateNo(const std::string& cateNo, const std::string& queryWord,
                                      const std::optional<std::string>& sortFieldName,
                                      const std::optional<std::string>& sortType);
    void searchGoodsBykeyword();
    void loadPromotionData();
    void loadMerchantCateData();
    void createDropMenu();
    /// The pull-up: the next page of the listing shown.
    void loadMoreData();
    /// The height of a row of `goods` at `cellItemColumns` to a line.
    double calculateGoodsListCellHeight(const std::vector<std::shared_ptr<GoodsModel>>& goods) const;

    // Actions.
    /// The cart bar's buttons: 10000 the order confirmation, 10001 the cart.
    void cartToolbarBtnClick(platform::ui::Button& sender);
    void rightBtnClick();
    void loadListItems();
    void onlineAdviceClick();
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;
    void sellerHomeGoodsCell1BtnClick(platform::ui::Button& sender,
                                      const platform::ui::TouchEvent& event) override;
    void sellerHomeGoodsCell1AddToCartBtnClick(platform::ui::Button& sender,
                                               const platform::ui::TouchEvent& event) override;
    void sellerHomeGoodsCell2BtnClick(platform::ui::Button& sender,
                                      const platform::ui::TouchEvent& event) override;
    void sellerHomeGoodsCell2AddToCartBtnClick(platform::ui::Button& sender,
                                               const platform::ui::TouchEvent& event) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    // Search.
    void initMysearchBar();
    void adjustSearchResultsTBView();
    void initSearchHistoryData();
    /// Leaves search mode: the history hidden, the bar emptied, the more button back.
    void cancelSearchBar();
    void clearSearchHistory();
    void searchBarTextDidBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    /// Builds the cart bar.
    void createToolbar();
    /// The cart bar's part of tag `tag`.
    platform::ui::View* toolbarPart(long tag) const;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;

    // Tab strip.
    std::optional<long> numberOfItemsInTab(SimpleTab& tab) override;
    std::string titleForItemsAtIndex(SimpleTab& tab, unsigned long index) override;
    void didSelectItemAtIndex(SimpleTab& tab, long index) override;

    // Category and sort menu.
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
    void menuDIdTappedAndMenuHeight(platform::ui::DropDownMenu& menu, double height, bool isExpand) override;
    void didSelectRowAtIndexPath(platform::ui::DropDownMenu& menu,
                                 const platform::ui::DropDownIndexPath& indexPath) override;

    // Rows of section 0.
    void sellerHeaderCellConsultBtnClick(platform::ui::Button& sender) override;
    void homeGoodsHeaderCell3BtnClick(platform::ui::Button& sender, const platform::ui::TouchEvent& event,
                                      bool expand) override;
    void sellerHomeBannerCellBannerClickIndex(unsigned long index, QKO2OSellerHomeBannerCell& cell) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldPerformSegueWithIdentifier(const std::string& identifier,
                                          platform::ui::Responder* sender) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  private:
    enum class SectionZeroRow { Header, Tags, Banner };
    SectionZeroRow sectionZeroRow(long row) const;
    void readShopHome(const nlohmann::json& reply);
    /// Shows a reply's cart figures ("obj": "priceTotalApp", "prodQuantityApp") on the cart bar: amount
    /// and pieces always together, so the bar never pairs a new count with an old amount.
    void showCartFigures(const nlohmann::json& obj);
    void fillHeaderCell(class SellerHeaderCell& cell);
    std::string serviceTimeText() const;
    void showSearchBar();
    void showLoading();
    void hideLoading();
    /// Ends the pull-down and load-more indicators.
    void endRefreshing();
    std::weak_ptr<SellerHome> weakSelf();
    void showToast(const std::string& text);
    /// Mode 0, 1, 2 or 3 row `row` of section 1, or null.
    const ListingRow* listingRow(long row) const;
    /// The goods of the goods tile `sender` (tagged 4000 + its column) in a listing row, or null when the
    /// sender is no such tile or its column is beyond the row's goods.
    const GoodsModel* tileGoods(platform::ui::Responder* sender) const;
    std::shared_ptr<platform::ui::TableViewCell> listingCell(platform::ui::TableView& tableView,
                                                             platform::ui::IndexPath indexPath);
    double listingRowHeight(long row) const;
    /// The goods of a reply list, each with its complete picture address, in groups of `columns`.
    static std::vector<std::vector<std::shared_ptr<GoodsModel>>> groupsOf(const nlohmann::json& list,
                                                                          long columns);
    /// Applies "hasNext" of a page record to the load-more footer and `page`.
    void applyPaging(const nlohmann::json& pageRecord);
    void handleGoodsReply(const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error, bool keyword);
    /// The category request of the present state.
    void requestCategoryGoods();
    /// The all-goods request `handelRequestGoodsType` names.
    void requestGoodsOfType();
    void buildSectionHeaderView();
    void dropListingHeader();
    /// The goods at column `tag - base` of the row under `event`, or null.
    std::shared_ptr<GoodsModel> goodsAt(const platform::ui::TouchEvent& event, long tag, long base) const;
    /// Adds `goods` to the cart with the picture `picUrl`; `promotion` rows read the reply as a whole.
    void addToCart(const GoodsModel& goods, const std::string& picUrl, bool promotion);
    void openGoodsDetail(const std::string& commoSkuNo);
    /// Selects tab `index` and cuts the present stack back to its first screen.
    void setRightItemsToMore();
    void endSearchMode();
    /// The history table's parts.
    long historyRows() const;
    std::shared_ptr<platform::ui::TableViewCell> historyCell(platform::ui::TableView& tableView,
                                                             platform::ui::IndexPath indexPath);
    void pickHistoryRow(long row);
    /// Hands the search to the shop goods list.
    void openGoodsList();

    platform::foundation::NotificationCenter::Token loginObserver_;
    ShopConsult consult_{"SellerHome addRecordXnMess"};
};

}  // namespace vomo
