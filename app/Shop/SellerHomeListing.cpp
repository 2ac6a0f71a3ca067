// The shop home's goods listing: its tabs, requests, paging, category and sort menu and rows.

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Common/HomeGoodsHeaderCell.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/SimpleTab.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsSortMenu.h"
#include "app/Shop/HomeGoodsHeaderCell2.h"
#include "app/Shop/MerchantListItemModel.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell1.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell2.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

// Goods rows on the all-goods and category views use this identifier, not the one for style 0, so
// the table never hands a cell dequeued for one view to the other, though both are
// QKO2OSellerHomeGoodsCell1.
constexpr const char* kAllGoodsCellIdentifier = "QKO2OSellerHomeGoodsCell22";

// Builds the menu icon name from the row or item index with a plain numeric suffix: index 3 gives
// "ic_filter_category_3".
std::string imageNameFor(long index) {
    return "ic_filter_category_" + std::to_string(index);
}

}  // namespace

void SellerHome::showToast(const std::string& text) {
    VomoLoadingView::sharedInstance().showHudTo(*view(), text);
}

// Splits a JSON array of goods into rows of at most `columns` models each. With 5 object entries
// and columns 2 the result is sizes [2, 2, 1]. Non-object entries are skipped and do not count
// toward a row. A non-array or columns below 1 gives an empty result.
std::vector<std::vector<std::shared_ptr<GoodsModel>>> SellerHome::groupsOf(const nlohmann::json& list,
                                                                           long columns) {
    std::vector<std::vector<std::shared_ptr<GoodsModel>>> groups;
    if (!list.is_array() || columns < 1) {
        return groups;
    }
    for (const auto& entry : list) {
        if (!entry.is_object()) {
            continue;
        }
        auto goods = foundation::sharedObjectWithKeyValues<GoodsModel>(entry);
        // Each image path is rewritten through AppConfig::imageUrl before the model is stored. A
        // missing path is passed as an empty string.
        goods->imgUrl = AppConfig::imageUrl(goods->imgUrl.value_or(""));
        // A new row starts when there is none yet or the last row already holds `columns` models.
        if (groups.empty() || static_cast<long>(groups.back().size()) >= columns) {
            groups.emplace_back();
        }
        groups.back().push_back(std::move(goods));
    }
    return groups;
}

// hasNext 0 hides the load-more footer. hasNext 1 shows the footer and advances `page`, so the
// next request asks for the following page. Any other value leaves both the footer and the page as
// they are.
void SellerHome::applyPaging(const nlohmann::json& pageRecord) {
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    const auto& hasNext = foundation::valueForKey(pageRecord, "hasNext");
    const long long value = foundation::integerValue(hasNext);
    if (value == 0) {
        if (footer) {
            footer->setHidden(true);
        }
    } else if (value == 1) {
        if (footer) {
            footer->setHidden(false);
        }
        page += 1;
    }
}

// Style 0 feed: each floor becomes one header row carrying floorTitle, followed by its goods in
// rows of two. Rows are appended to dataArray, which callers clear first when they start a fresh
// list.
void SellerHome::loadShopHomeDefaultGoods() {
    showLoading();
    requestManager->requestMerchantsHomeMoreByOutletId(
        outletId, std::to_string(page), std::to_string(pageSize),
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            // The callback holds only a weak reference, so a reply that arrives after the screen
            // is gone is dropped.
            auto self = weak.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            self->endRefreshing();
            if (error) {
                self->showToast(error->localizedDescription());
                return;
            }
            // Only code "0" adds rows. Any other code still reloads the table with what dataArray
            // already holds.
            if (foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                const auto& obj = foundation::valueForKey(reply, "obj");
                self->applyPaging(obj);
                for (const auto& row : foundation::arrayForKey(obj, "rows")) {
                    const auto floor = foundation::objectWithKeyValues<MerchantListItemModel>(row);
                    foundation::logLine("SellerHome loadShopHomeDefaultGoods model1.floorTitle :" +
                                        floor.floorTitle.value_or("(null)"));
                    nlohmann::json header = nlohmann::json::object();
                    if (floor.floorTitle) {
                        header["floorTitle"] = *floor.floorTitle;
                    }
                    self->dataArray.push_back(ListingRow{header, {}});
                    for (auto& group : groupsOf(floor.productList, 2)) {
                        self->dataArray.push_back(ListingRow{std::nullopt, std::move(group)});
                    }
                }
            }
            self->mTableView->reloadData();
        });
}

// Style 3 promotion feed: each group gives a header row carrying type and words, then its goods in
// rows of three. This method does not show the loading HUD itself; the tab switch shows it before
// calling.
void SellerHome::loadPromotionData() {
    requestManager->requestMerchantsHomePromotionByOutletId(
        outletId, std::to_string(page), std::to_string(pageSize),
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            self->endRefreshing();
            if (error || !reply.is_object()) {
                if (error) {
                    self->showToast(error->localizedDescription());
                }
                return;
            }
            // The list is emptied before the code is checked. A code "1" reply on a fresh load
            // therefore leaves an empty table plus the server's msg as a toast.
            if (!self->isLoadMore) {
                self->dataArray.clear();
            }
            const auto& code = foundation::valueForKey(reply, "code");
            if (foundation::textEquals(code, "1")) {
                self->showToast(foundation::textForKey(reply, "msg"));
            } else if (foundation::textEquals(code, "0")) {
                const auto& obj = foundation::valueForKey(reply, "obj");
                self->applyPaging(obj);
                for (const auto& row : foundation::arrayForKey(obj, "rows")) {
                    const auto group = foundation::objectWithKeyValues<MerchantListItemModel>(row);
                    foundation::logLine("SellerHome loadpromotion model1.typeName :" +
                                        group.typeName.value_or("(null)"));
                    nlohmann::json header = nlohmann::json::object();
                    if (group.type) {
                        header["type"] = *group.type;
                    }
                    if (group.words) {
                        header["words"] = *group.words;
                    }
                    self->dataArray.push_back(ListingRow{header, {}});
                    for (auto& goods : groupsOf(group.productList, 3)) {
                        self->dataArray.push_back(ListingRow{std::nullopt, std::move(goods)});
                    }
                }
            }
            self->mTableView->reloadData();
        });
}

// Requests the whole shop's goods with the current sort field and direction and no category. The
// reply goes to handleGoodsReply with keyword set to false.
void SellerHome::requestAllGoods() {
    showLoading();
    requestManager->requestMerchantsGoodsByOutletId(
        outletId, std::to_string(page), std::to_string(pageSize), std::string(), sortStr, descOrAsc,
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weak.lock()) {
                self->handleGoodsReply(reply, error, false);
            }
        });
}

// The request sends the member cateNo and an empty query word. Only the two sort arguments are
// taken from the parameters.
void SellerHome::requestCategoryGoodsByCateNo(const std::string& /*cateNo*/, const std::string& /*queryWord*/,
                                              const std::optional<std::string>& sortFieldName,
                                              const std::optional<std::string>& sortType) {
    showLoading();
    requestManager->requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo(
        outletId, std::to_string(page), std::to_string(pageSize), cateNo, std::string(), sortFieldName,
        sortType,
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weak.lock()) {
                self->handleGoodsReply(reply, error, false);
            }
        });
}

// Searches by the member queryKeyWord. The reply is handled with keyword set to true, so
// errorTipsHandle also sees it.
void SellerHome::searchGoodsBykeyword() {
    showLoading();
    requestManager->requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword(
        outletId, std::to_string(page), std::to_string(pageSize), queryKeyWord, sortStr, descOrAsc,
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weak.lock()) {
                self->handleGoodsReply(reply, error, true);
            }
        });
}

void SellerHome::requestCategoryGoods() {
    requestCategoryGoodsByCateNo(cateNo, queryKeyWord, sortStr, descOrAsc);
}

// Dispatches on handelRequestGoodsType: 0 fetches all goods, 1 searches by keyword, 2 fetches a
// category. Any other value sends nothing.
void SellerHome::requestGoodsOfType() {
    switch (handelRequestGoodsType) {
        case 0:
            requestAllGoods();
            break;
        case 1:
            searchGoodsBykeyword();
            break;
        case 2:
            requestCategoryGoods();
            break;
        default:
            break;
    }
}

// Shared reply path for the all-goods, keyword and category requests. Every goods row is built
// with two models, and tableViewStyle is forced to 1 at the end. A reply that arrives while the
// menu is expanded (style 2) therefore switches the table back to 1.
void SellerHome::handleGoodsReply(const nlohmann::json& reply, const std::optional<foundation::Error>& error,
                                  bool keyword) {
    hideLoading();
    endRefreshing();
    if (error) {
        showToast(error->localizedDescription());
        return;
    }
    if (keyword) {
        errorTipsHandle(reply, std::nullopt);
    }
    showSearchBar();
    // A fresh load replaces the list. Load-more appends to it, on the page that applyPaging
    // advanced last time.
    if (!isLoadMore) {
        dataArray.clear();
    }
    const auto& obj = foundation::valueForKey(reply, "obj");
    // The same page answers all three searches; some back ends nest the page in "pageFinder".
    const auto& pageRecord =
        foundation::hasKey(obj, "pageFinder") ? foundation::dictionaryForKey(obj, "pageFinder") : obj;
    applyPaging(pageRecord);
    for (auto& group : groupsOf(foundation::arrayForKey(pageRecord, "rows"), 2)) {
        dataArray.push_back(ListingRow{std::nullopt, std::move(group)});
    }
    tableViewStyle = 1;
    mTableView->reloadData();
}

// Rebuilds the category list with a leading "全部分类" entry whose number is empty.
// didSelectRowAtIndexPath treats row 0 as that entry. On error the old list stays and no toast is
// shown.
void SellerHome::loadMerchantCateData() {
    showLoading();
    requestManager->requestMerchantsCateByOutletId(
        outletId,
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            if (error) {
                return;
            }
            self->categoryOneLevelArray.clear();
            MerchantCategoryModel all;
            all.oprtCatName = "全部分类";
            all.oprtCatNo = "";
            self->categoryOneLevelArray.push_back(std::move(all));
            for (const auto& entry : foundation::arrayForKey(reply, "obj")) {
                if (entry.is_object()) {
                    self->categoryOneLevelArray.push_back(
                        foundation::objectWithKeyValues<MerchantCategoryModel>(entry));
                }
            }
            // The menu is created only when the server returned at least one real category and no
            // menu exists yet, so repeated loads do not stack menus.
            if (self->categoryOneLevelArray.size() > 1 && !self->dropMenu) {
                self->createDropMenu();
                // The section header grows by the menu bar.
                self->mTableView->reloadData();
            }
        });
}

// The menu sits below the tab strip inside the section header, which is built first if needed. It
// starts hidden unless the all-goods view (style 1 or 2) is current.
void SellerHome::createDropMenu() {
    if (!sectionHeaderView) {
        buildSectionHeaderView();
    }
    dropMenu = std::make_shared<ui::DropDownMenu>(ui::Point{0, kSectionHeaderHeight}, screenWidth(),
                                                  kSectionHeaderHeight, false);
    dropMenu->setDataSource(this);
    dropMenu->setDelegate(this);
    dropMenu->setHidden(tableViewStyle != 1 && tableViewStyle != 2);
    sectionHeaderView->addSubview(dropMenu);
}

// The tab strip is 43.5 points high with a 0.5-point hairline at its top and another at its bottom
// (y 43.5), filling the first 44 points of the header.
void SellerHome::buildSectionHeaderView() {
    const double width = screenWidth();
    sectionHeaderView = ui::View::create(Rect(0, 0, width, kSectionHeaderHeight));
    sectionHeaderView->setBackgroundColor(ui::Color::whiteColor());
    tab = SimpleTab::create(Rect(0, 0, width, 43.5));
    tab->setDataSource(this);
    tab->setDelegate(this);
    sectionHeaderView->addSubview(tab);
    for (double y : {0.0, 43.5}) {
        auto line = ui::View::create(Rect(0, y, width, 0.5));
        line->setBackgroundColor(ui::Color::colorWithWhite(0.92, 1));
        sectionHeaderView->addSubview(line);
    }
}

// Data source and delegate links are cleared before the views are released, so the menu and tab
// keep no pointers back to this screen.
void SellerHome::dropListingHeader() {
    if (dropMenu) {
        dropMenu->setDataSource(nullptr);
        dropMenu->setDelegate(nullptr);
        dropMenu->removeFromSuperview();
        dropMenu.reset();
    }
    if (tab) {
        tab->setDelegate(nullptr);
        tab.reset();
    }
    if (sectionHeaderView) {
        sectionHeaderView->removeFromSuperview();
        sectionHeaderView.reset();
    }
}

// Sets isLoadMore so reply handlers append instead of clearing. It then repeats the request of the
// current style with the page already advanced by applyPaging.
void SellerHome::loadMoreData() {
    isLoadMore = true;
    switch (tableViewStyle) {
        case 0:
            loadShopHomeDefaultGoods();
            break;
        case 1:
        case 2:
            requestGoodsOfType();
            break;
        case 3:
            loadPromotionData();
            break;
        default:
            break;
    }
}

// Tab strip.

std::optional<long> SellerHome::numberOfItemsInTab(SimpleTab&) {
    return static_cast<long>(scrollMenuTitlesArray.size());
}

std::string SellerHome::titleForItemsAtIndex(SimpleTab&, unsigned long index) {
    return index < scrollMenuTitlesArray.size() ? scrollMenuTitlesArray[index] : std::string();
}

// Any tab switch closes the menu and resets paging and columns to page 1, 10 per page and 2
// columns. It then empties the list before the chosen feed loads.
void SellerHome::didSelectItemAtIndex(SimpleTab&, long index) {
    foundation::logLine("SimpleTab didselect index :" + std::to_string(index));
    if (dropMenu) {
        dropMenu->setHidden(true);
        dropMenu->hideMenu();
    }
    isDropMenuExpand = false;
    cellItemColumns = 2;
    page = 1;
    pageSize = 10;
    isLoadMore = false;
    dataArray.clear();
    switch (index) {
        case 0:
            tableViewStyle = 0;
            loadShopHomeDefaultGoods();
            break;
        case 1:
            // The category request is asynchronous. On first entry the menu appears only when that
            // reply creates it; later entries just unhide the existing menu.
            if (!dropMenu) {
                loadMerchantCateData();
            }
            tableViewStyle = 1;
            if (dropMenu) {
                dropMenu->setHidden(false);
            }
            // Reloading before the goods request shows the emptied list under the section header
            // straight away.
            mTableView->reloadData();
            requestAllGoods();
            break;
        case 2:
            // The promotion view uses style 3 and three goods per row, and this sets
            // cellItemColumns to 3 to match.
            tableViewStyle = 3;
            cellItemColumns = 3;
            showLoading();
            loadPromotionData();
            break;
        default:
            mTableView->reloadData();
            break;
    }
}

// Category and sort menu.

long SellerHome::numberOfColumnsInMenu(ui::DropDownMenu&) {
    return 2;
}

// Column 0 lists the categories, including the leading "all" entry. Column 1 lists the sort
// options.
long SellerHome::numberOfRowsInColumn(ui::DropDownMenu&, long column) {
    return column == 0 ? static_cast<long>(categoryOneLevelArray.size()) : static_cast<long>(sorts.size());
}

std::string SellerHome::titleForRowAtIndexPath(ui::DropDownMenu&, const ui::DropDownIndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.column == 0) {
        return row < categoryOneLevelArray.size() ? categoryOneLevelArray[row].oprtCatName.value_or("") : "";
    }
    return row < sorts.size() ? sorts[row] : "";
}

std::string SellerHome::imageNameForRowAtIndexPath(ui::DropDownMenu&,
                                                   const ui::DropDownIndexPath& indexPath) {
    return imageNameFor(indexPath.row);
}

// Second-level items exist only in column 0. Their count is the size of the category's childs
// array, or 0 when childs is not an array or the row is out of range.
long SellerHome::numberOfItemsInRow(ui::DropDownMenu&, long row, long column) {
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= categoryOneLevelArray.size()) {
        return 0;
    }
    const auto& childs = categoryOneLevelArray[static_cast<std::size_t>(row)].childs;
    return childs.is_array() ? static_cast<long>(childs.size()) : 0;
}

std::string SellerHome::titleForItemsInRowAtIndexPath(ui::DropDownMenu&,
                                                      const ui::DropDownIndexPath& indexPath) {
    if (indexPath.column != 0 || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= categoryOneLevelArray.size()) {
        return "";
    }
    const auto& childs = categoryOneLevelArray[static_cast<std::size_t>(indexPath.row)].childs;
    return foundation::textForKey(foundation::valueAtIndex(childs, static_cast<std::size_t>(indexPath.item)),
                                  "oprtCatName");
}

std::string SellerHome::imageNameForItemsInRowAtIndexPath(ui::DropDownMenu&,
                                                          const ui::DropDownIndexPath& indexPath) {
    return indexPath.column == 0 ? imageNameFor(indexPath.item) : "";
}

// While the menu is expanded the table uses style 2, otherwise style 1. The menu height is stored
// for layout, and the table reloads to pick it up.
void SellerHome::menuDIdTappedAndMenuHeight(ui::DropDownMenu&, double height, bool isExpand) {
    dropDownMenuHeight = height;
    isDropMenuExpand = isExpand;
    tableViewStyle = isExpand ? 2 : 1;
    mTableView->reloadData();
}

// Each menu pick restarts paging at page 1 with 10 per page and replaces the list.
void SellerHome::didSelectRowAtIndexPath(ui::DropDownMenu&, const ui::DropDownIndexPath& indexPath) {
    page = 1;
    pageSize = 10;
    isLoadMore = false;
    foundation::logLine("点击了 第" + std::to_string(indexPath.column) + "列  第" +
                        std::to_string(indexPath.row) + "行  第二级列第" + std::to_string(indexPath.item) +
                        "行 项目");
    if (indexPath.column == 0) {
        const auto row = static_cast<std::size_t>(indexPath.row);
        // Row 0 is the "all categories" entry. Choosing it drops the keyword and switches back to
        // requesting all goods.
        if (indexPath.row == 0) {
            queryKeyWord.clear();
            handelRequestGoodsType = 0;
            isDropMenuExpand = false;
            requestAllGoods();
        } else if (row < categoryOneLevelArray.size()) {
            const auto& category = categoryOneLevelArray[row];
            // The menu is treated as still open while a parent row is tapped without choosing a
            // child item.
            isDropMenuExpand = !indexPath.hasItem();
            const bool hasChildren = category.childs.is_array() && !category.childs.empty();
            // A category without children is requested directly by its own number. A parent
            // category sends a request only once one of its child items is picked, using that
            // child's oprtCatNo.
            if (!hasChildren) {
                cateNo = category.oprtCatNo.value_or("");
                handelRequestGoodsType = 2;
                requestCategoryGoods();
            } else if (indexPath.hasItem()) {
                cateNo = foundation::textForKey(
                    foundation::valueAtIndex(category.childs, static_cast<std::size_t>(indexPath.item)),
                    "oprtCatNo");
                handelRequestGoodsType = 2;
                requestCategoryGoods();
            }
        }
    } else if (indexPath.column == 1) {
        isDropMenuExpand = false;
        // When choiceAt yields nothing, the previous sort field and direction are kept. The
        // direction is replaced only when the choice carries one. The request then repeats with
        // the current request type.
        if (const auto choice = GoodsSortMenu::choiceAt(indexPath.row)) {
            sortStr = choice->sortStr;
            if (choice->descOrAsc != nullptr) {
                descOrAsc = choice->descOrAsc;
            }
        }
        requestGoodsOfType();
    }
    if (indexPath.item >= 0) {
        foundation::logLine("点击了 " + std::to_string(indexPath.column) + " - " +
                            std::to_string(indexPath.row) + " - " + std::to_string(indexPath.item) + " 项目");
    } else {
        foundation::logLine("点击了 " + std::to_string(indexPath.column) + " - " +
                            std::to_string(indexPath.row) + " 项目");
    }
}

// Rows of section 1.

const SellerHome::ListingRow* SellerHome::listingRow(long row) const {
    // Returns null for any row outside dataArray, so the cell and height callbacks can be asked
    // for rows that no longer exist.
    if (row < 0 || static_cast<std::size_t>(row) >= dataArray.size()) {
        return nullptr;
    }
    return &dataArray[static_cast<std::size_t>(row)];
}

std::shared_ptr<ui::TableViewCell> SellerHome::listingCell(ui::TableView& tableView, IndexPath indexPath) {
    const auto* entry = listingRow(indexPath.row);
    auto self = std::static_pointer_cast<SellerHome>(shared_from_this());
    // Header rows get their own cell only in styles 0 and 3: a floor title in style 0, a promotion
    // header built from words and the whole header record in style 3. In styles 1 and 2 a header
    // row falls through to a goods cell with no goods.
    if (entry != nullptr && entry->header && (tableViewStyle == 0 || tableViewStyle == 3)) {
        if (tableViewStyle == 0) {
            auto cell = std::static_pointer_cast<HomeGoodsHeaderCell2>(
                tableView.dequeueReusableCellWithIdentifier(HomeGoodsHeaderCell2::kIdentifier, indexPath));
            cell->titleLbl->setText(foundation::textForKey(*entry->header, "floorTitle"));
            cell->imgView->setImage(ui::Image::imageNamed("店铺分类背景"));
            return cell;
        }
        auto cell = std::static_pointer_cast<HomeGoodsHeaderCell>(
            tableView.dequeueReusableCellWithIdentifier(HomeGoodsHeaderCell::kReuseIdentifier, indexPath));
        cell->titleLbl->setText(foundation::textForKey(*entry->header, "words"));
        cell->setDataDic(*entry->header);
        return cell;
    }
    // A missing row or a header row yields an empty goods list, so the goods cell still gets
    // filled.
    std::vector<std::shared_ptr<GoodsModel>> goods;
    if (entry != nullptr && !entry->header) {
        goods = entry->goods;
    }
    if (tableViewStyle == 3) {
        auto cell =
            std::static_pointer_cast<QKO2OSellerHomeGoodsCell2>(tableView.dequeueReusableCellWithIdentifier(
                QKO2OSellerHomeGoodsCell2::kReuseIdentifier, indexPath));
        cell->delegate = self;
        cell->setDataArray(std::move(goods));
        return cell;
    }
    const char* identifier =
        tableViewStyle == 0 ? QKO2OSellerHomeGoodsCell1::kReuseIdentifier : kAllGoodsCellIdentifier;
    auto cell = std::static_pointer_cast<QKO2OSellerHomeGoodsCell1>(
        tableView.dequeueReusableCellWithIdentifier(identifier, indexPath));
    cell->delegate = self;
    cell->setDataArray(std::move(goods));
    return cell;
}

// Height is the number of goods lines times one square tile plus a text band (75 in style 3, 60
// otherwise). With 2 columns, 3 goods and a 375-point screen: 2 lines × (187.5 + 60) = 495. An
// empty list still takes one line.
double SellerHome::calculateGoodsListCellHeight(const std::vector<std::shared_ptr<GoodsModel>>& goods) const {
    const double columns = static_cast<double>(std::max<long>(cellItemColumns, 1));
    const double lines = goods.empty() ? 1 : std::ceil(static_cast<double>(goods.size()) / columns);
    const double extra = tableViewStyle == 3 ? 75 : 60;
    return lines * (screenWidth() / columns + extra);
}

double SellerHome::listingRowHeight(long row) const {
    const auto* entry = listingRow(row);
    if (entry == nullptr) {
        return 0;
    }
    switch (tableViewStyle) {
        case 0:
        case 3:
            if (entry->header) {
                return tableViewStyle == 0 ? 40 : 50;
            }
            return calculateGoodsListCellHeight(entry->goods);
        case 1:
        case 2:
            // Rows in the goods list views have a fixed height: on a 375-point screen, 0.46 × 375
            // + 75 = 247.5.
            return 0.46 * screenWidth() + 75;
        default:
            return 0;
    }
}

}  // namespace vomo
