/*
 * Runs the home page. A table's header holds a banner carousel over a search bar, followed by a
 * category block and goods two per row, all filled from fixed sample data. A search-history table
 * with its own bar lies over it, hidden until needed. The page is data source and delegate of both
 * tables and tells them apart with isHistory. Tapping the header bar reveals the history and hands
 * focus to the other bar; searches and picks go through GoodsSearchHistory. Location authorization
 * starts a CurrentPlaceLocator, and its geocode result, or an address picked in the switch-address
 * screen, becomes the address button's title.
 */
#include "app/Home/HomeVC.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CurrentPlaceLocator.h"
#include "app/Common/GoodsListCell.h"
#include "app/Common/GoodsSearchHistory.h"
#include "app/Common/HasText.h"
#include "app/Common/HomeGoodsHeaderCell.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Home/ClassifyNaviCell.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocationSystem.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

namespace fd = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

// goodsRows and cellForRowAtIndexPath both use this count, so 6 goods make 3 rows, and 5 goods
// also make 3, the last holding one.
constexpr long kHomeGoodsPerRow = 2;
constexpr const char* kHomeSearchCell = "SearchResultsCell";

// Formats a size as "{w, h}" for log lines only. %g keeps it short, and the 64-byte buffer cuts
// off anything longer.
std::string homeSizeText(const ui::Size& size) {
    char text[64];
    std::snprintf(text, sizeof text, "{%g, %g}", size.width, size.height);
    return text;
}

}  // namespace

HomeVC::HomeVC() = default;

// Detaches the page from every object holding it as delegate, data source or target. It also
// destroys the locator, whose handlers capture this, so no callback arriving later can reach the
// freed page.
HomeVC::~HomeVC() {
    if (locationManager) {
        locationManager->setDelegate(nullptr);
    }
    locator.reset();
    for (auto* table : {mTableView.get(), searchResultsTBView.get()}) {
        if (table != nullptr) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    for (auto* bar : {mSearchBar.get(), mSearchBar2.get()}) {
        if (bar != nullptr) {
            bar->delegate = nullptr;
        }
    }
    if (cycleScrollView) {
        cycleScrollView->setDataSource(nullptr);
        cycleScrollView->setDelegate(nullptr);
    }
    if (addrBtn) {
        addrBtn->removeTarget(this);
    }
}

// Requires that a shared_ptr already owns the page, since shared_from_this throws
// std::bad_weak_ptr otherwise. The result is what the address picker and the cells get as
// delegate.
std::shared_ptr<HomeVC> HomeVC::self() {
    return std::static_pointer_cast<HomeVC>(shared_from_this());
}

double HomeVC::classifyRowHeight(std::size_t count) {
    // Four categories fit on a line, with at least one line even when empty. Six categories give
    // (6 + 3) / 4 = 2 lines, so the height is 2 * kCategoryLineHeight + 21.
    const auto lines = std::max<std::size_t>(1, (count + 3) / 4);
    return static_cast<double>(lines) * kCategoryLineHeight + 21;
}

// The scene of the interface file: the main table with the banner and the search bar in its header, and
// the history table over it with the second search bar on top.
void HomeVC::loadView() {
    BaseViewController::loadView();
    const double width = screenWidth();
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->registerPrototype(HomeGoodsHeaderCell::kReuseIdentifier, [](const std::string& identifier) {
        return std::make_shared<HomeGoodsHeaderCell>(identifier);
    });
    mTableView->registerPrototype(GoodsListCell::kIdentifier, [](const std::string& identifier) {
        return std::make_shared<GoodsListCell>(identifier);
    });
    // The header is the carousel, half the screen width tall, plus the 40-high search bar under
    // it. On a 375-wide screen the carousel is 187.5 high, the bar sits at y 187.5 and the header
    // is 227.5.
    mTBHeaderView = ui::View::create(Rect(0, 0, width, width * 0.5 + 40));
    cycleScrollView = ui::BannerCarousel::create(Rect(0, 0, width, width * 0.5));
    mTBHeaderView->addSubview(cycleScrollView);
    mSearchBar = ui::SearchBar::create(Rect(0, width * 0.5, width, 40));
    mTBHeaderView->addSubview(mSearchBar);
    view()->addSubview(mTableView);

    // Added after the main table with the same bounds, so it lies on top;
    // adjustSearchResultsTBView hides it until showSearchHistory.
    searchResultsTBView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    searchResultsTBView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    searchResultsTBView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return ui::TableViewCell::create(ui::TableViewCell::Style::Subtitle, identifier);
        },
        kHomeSearchCell);
    // Sits in the history table's header and is the bar that actually gets edited, because the
    // header bar hands focus to it.
    mSearchBar2 = ui::SearchBar::create(Rect(0, 0, width, 44));
    searchResultsTBView->setTableHeaderView(mSearchBar2);
    view()->addSubview(searchResultsTBView);
}

void HomeVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    fd::logLine("[CLLocationManager authorizationStatus] :" +
                std::to_string(services::LocationManager::authorizationStatus()));
    // Relies on loadView having made both tables, both bars and the carousel. Data sources are
    // wired and sample data built before the final reloadData, and the header is resized before it
    // is set, so the table takes its final height.
    mTableView->separatorInset = ui::EdgeInsets{0, 0, 0, 0};
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    initBarButtonItem();
    initMSearchBar();
    adjustSearchResultsTBView();
    if (!locationManager) {
        // Made once, with the page as delegate. Locating starts only from its authorization
        // callback, didChangeAuthorizationStatus.
        locationManager = std::make_unique<services::LocationManager>(this);
    }
    configBannerScrollView();
    fd::logLine("homevc->screen width :" + std::to_string(screenWidth()));
    mTBHeaderView->setFrame(Rect(0, 0, screenWidth(), screenWidth() * 0.5 + 40));
    mTableView->setTableHeaderView(mTBHeaderView);
    initSampleData();
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    goodsSearchHistorys = GoodsSearchHistory::load();
    mTableView->reloadData();
}

void HomeVC::initBarButtonItem() {
    ui::BarButtonItem::appearance().titleFont = ui::Font::systemFontOfSize(15);
    // Nearly screen-wide so a long address fits before its tail is truncated. The -7 fixed space
    // next to it pulls it toward the left edge.
    addrBtn = ui::Button::create(ui::Button::ButtonType::System, Rect(0, 0, screenWidth() - 18, 30));
    addrBtn->tintColor = ui::Color::whiteColor();
    addrBtn->titleLabel().lineBreakMode = ui::LineBreakMode::TruncatingTail;
    addrBtn->contentHorizontalAlignment = ui::Control::HorizontalAlignment::Left;
    // Shows kLocatingTitle until an authorization change or a geocode result replaces it.
    addrBtn->setTitle(kLocatingTitle, ui::Control::Normal);
    addrBtn->addTarget(this, "leftBtnClick:", ui::Control::TouchUpInside,
                       [this](ui::Control&) { leftBtnClick(); });
    navigationItem().setLeftBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-7), ui::BarButtonItem::initWithCustomView(addrBtn)});
}

void HomeVC::initMSearchBar() {
    // Both bars report to the page, and the search callbacks tell them apart by address.
    mSearchBar->delegate = this;
    mSearchBar->showsCancelButton = false;
    mSearchBar->placeholder = "搜索附近商品";
    mSearchBar->searchBarStyle = ui::SearchBar::Style::Minimal;
    mSearchBar->translucent = true;
    mSearchBar2->delegate = this;
    mSearchBar2->placeholder = "搜索附近商品";
}

void HomeVC::adjustSearchResultsTBView() {
    searchResultsTBView->setHidden(true);
    searchResultsTBView->showsVerticalScrollIndicator = false;
    searchResultsTBView->contentInset.bottom = 300;
    searchResultsTBView->scrollIndicatorInsets.bottom = 300;
    searchResultsTBView->setDataSource(this);
    searchResultsTBView->setDelegate(this);
}

void HomeVC::configBannerScrollView() {
    // Three fixed sample images, which the carousel reads through numberOfPagesInCarousel and
    // urlOfPage. They are filled before reloadData asks for them.
    bannerURLsArray = {AppConfig::imageUrl("sample/home-banner-1.png"),
                       AppConfig::imageUrl("sample/home-banner-2.png"),
                       AppConfig::imageUrl("sample/home-banner-3.png")};
    cycleScrollView->autoPlayInterval = 5;
    cycleScrollView->infiniteLoop = true;
    cycleScrollView->setDataSource(this);
    cycleScrollView->setDelegate(this);
    cycleScrollView->setAutoPlay(true);
    cycleScrollView->reloadData();
}

void HomeVC::initSampleData() {
    const char* titles[] = {"美食", "零食", "水果", "日用品", "家用电器", "KTV"};
    const char* names[] = {"美食美食美食美食美食美食",         "零食零食零食零食零食零食",
                           "水果水果水果水果水果水果",         "日用品日用品日用品日用品",
                           "家用电器家用电器家用电器家用电器", "KTVKTVKTVKTVKTVKTVKTVKTV"};
    const double prices[] = {99, 888, 55, 134, 456, 999999};
    // Both lists are emptied first, so calling this again refills them instead of doubling them.
    classifyNaviArray.clear();
    dataArr1.clear();
    // The count 6 must match the four parallel arrays above. Category i and goods i share picture
    // i + 1; for example, i = 0 uses "sample/home-category-1.png".
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string picture = "sample/home-category-" + std::to_string(i + 1) + ".png";
        ClassifyNaviModel category;
        category.mTitle = titles[i];
        category.picUrl = AppConfig::imageUrl(picture);
        classifyNaviArray.push_back(category);
        GoodsModel goods;
        goods.picUrl = category.picUrl;
        goods.prodName = names[i];
        goods.currentPrice = prices[i];
        // What the goods row reads.
        goods.productName = goods.prodName;
        // imgUrl keeps the relative path, while picUrl holds the full address from
        // AppConfig::imageUrl.
        goods.imgUrl = picture;
        goods.price = goods.currentPrice;
        goods.stock = "1";
        dataArr1.push_back(std::move(goods));
    }
}

void HomeVC::refreshData() {
    // Nothing to load: the pull ends at once rather than spin for ever.
    if (auto header = ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
}

// MARK: the address

void HomeVC::setAddressTitle(const std::string& title) {
    // Places the image to the right of the title: the image shifts right by the title's width plus
    // 5, and the title shifts left by the image's width. With a title 100 wide and an image 12
    // wide, the image moves 105 right and the title 12 left. With no btnImage_ the size is zero,
    // so the title stays put.
    addrBtn->setTitle(title, ui::Control::Normal);
    const auto titleSize = ui::TextMetric::sizeOfText(title, ui::Font::systemFontOfSize(15));
    fd::logLine("titleSize :" + homeSizeText(titleSize));
    const ui::Size imageSize = btnImage_ ? btnImage_->size() : ui::Size{0, 0};
    fd::logLine("self.btnImage.size :" + homeSizeText(imageSize));
    addrBtn->setImage(btnImage_, ui::Control::Normal);
    addrBtn->imageEdgeInsets = ui::EdgeInsets{0, titleSize.width + 5, 0, 0};
    addrBtn->titleEdgeInsets = ui::EdgeInsets{0, -imageSize.width, 0, 0};
}

void HomeVC::leftBtnClick() {
    auto file = ui::Storyboard::storyboardWithName("First");
    // Expects "SwitchAddressNav" to be a navigation controller whose top screen is a
    // SwitchAddressVC. If the file, the scene or either cast fails, the tap does nothing.
    auto navigation = file ? file->instantiateViewControllerWithIdentifier("SwitchAddressNav") : nullptr;
    auto* stack = dynamic_cast<ui::NavigationController*>(navigation.get());
    auto* picker = stack ? dynamic_cast<SwitchAddressVC*>(stack->topViewController().get()) : nullptr;
    if (picker == nullptr) {
        return;
    }
    // The picker gets the current location model and the page itself as delegate.
    picker->locationModel = locationModel;
    picker->delegate = self();
    // Closes the history overlay so it is not left open behind the presented picker.
    hideSearchHistory();
    presentViewController(navigation, true);
}

void HomeVC::passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) {
    // A missing model, or one without a city, leaves the title unchanged. A missing address gives
    // "位置: " alone.
    if (!model || !hasText(model->city)) {
        return;
    }
    setAddressTitle("位置: " + model->address.value_or(""));
}

// MARK: locating

void HomeVC::didChangeAuthorizationStatus(services::LocationManager& manager, int status) {
    switch (status) {
        case services::kAuthorizationStatusNotDetermined:
            // The version string is read as a number and must exceed 8 for when-in-use permission
            // to be requested. "9.3" passes; "8" exactly does not.
            if (fd::doubleValue(fd::Device::current().systemVersion) > 8) {
                manager.requestWhenInUseAuthorization();
            }
            break;
        case services::kAuthorizationStatusRestricted:
        case services::kAuthorizationStatusDenied:
            // Both buttons only close the alert.
            ui::AlertView::create("温馨提示", "定位失败，请开启定位服务:设置 > 隐私 > 定位服务",
                                  std::weak_ptr<ui::AlertViewDelegate>(), "取消", {"设置"})
                ->show();
            // The title stays on this message and no locating starts.
            addrBtn->setTitle("您没有开启定位服务", ui::Control::Normal);
            break;
        case services::kAuthorizationStatusAuthorizedWhenInUse:
            // Permission while in use: the title goes back to kLocatingTitle and the locator
            // starts.
            addrBtn->setTitle(kLocatingTitle, ui::Control::Normal);
            startLocating();
            break;
        // Any other status leaves the title and locating as they are.
        default:
            break;
    }
}

void HomeVC::didFailWithError(services::LocationManager&, const fd::Error&) {}

void HomeVC::startLocating() {
    // The locator and its handlers are made on the first call only and reused by later starts. The
    // handlers capture this raw, which is why the destructor resets the locator.
    if (!locator) {
        CurrentPlaceLocator::Handlers handlers;
        handlers.located = [](services::LocationCoordinate2D point) {
            char line[96];
            std::snprintf(line, sizeof line, "我的经纬度 lat %f,long %f", point.latitude, point.longitude);
            fd::logLine(line);
        };
        // A reverse-geocode request that was not sent hides the loading HUD on the page's view; a
        // sent one only logs.
        handlers.geocodeSent = [this](bool accepted) {
            if (accepted) {
                fd::logLine("反geo检索发送成功");
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
            fd::logLine("反geo检索发送失败");
        };
        handlers.failed = [](const fd::Error&) { fd::logLine("location error"); };
        // Only the geocode result reaches the page; coordinates and errors are only logged.
        handlers.geocoded = [this](const services::ReverseGeoCodeResult& result, int) { geocoded(result); };
        locator = std::make_unique<CurrentPlaceLocator>(std::move(handlers));
    }
    locator->start();
}

void HomeVC::geocoded(const services::ReverseGeoCodeResult& result) {
    const auto& detail = result.addressDetail;
    fd::logLine("searcher :ReverseGeoCoder");
    fd::logLine("result.address :" + result.address + ":");
    fd::logLine("result.addressDetail.streetName :" + detail.streetName + ":");
    fd::logLine("result.addressDetail.district :" + detail.district + ":");
    fd::logLine("result.addressDetail.city :" + detail.city + ":");
    // The city goes into cityCode only when it is non-empty and a location model exists. The title
    // is set either way, even to "位置: " with an empty address.
    if (!detail.city.empty() && locationModel) {
        locationModel->cityCode = detail.city;
    }
    setAddressTitle("位置: " + result.address);
}

// MARK: search

bool HomeVC::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
    // The bar over the history edits normally.
    if (&searchBar != mSearchBar.get()) {
        return true;
    }
    // The bar on the page hands over to the one over the history.
    showSearchHistory();
    mSearchBar2->searchBarStyle = ui::SearchBar::Style::Minimal;
    mSearchBar2->translucent = true;
    mSearchBar2->becomeFirstResponder();
    // Returning false keeps the header bar from editing, because the bar over the history has
    // taken focus instead.
    return false;
}

void HomeVC::searchBarTextDidBeginEditing(ui::SearchBar&) {
    // Another screen may have saved keywords since.
    goodsSearchHistorys = GoodsSearchHistory::load();
    searchResultsTBView->reloadData();
    searchResultsTBView->setContentOffset({0, -searchResultsTBView->contentInset.top}, false);
}

void HomeVC::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    // The updated list GoodsSearchHistory returns replaces the page's copy. The bar is emptied
    // before the seller home segue runs.
    goodsSearchHistorys = GoodsSearchHistory::recordSearch(searchBar.text());
    hideSearchHistory();
    searchBar.setText("");
    performSegueWithIdentifier("pushtosellerhome", this);
}

void HomeVC::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
    hideSearchHistory();
    searchBar.setText("");
}

void HomeVC::showSearchHistory() {
    searchResultsTBView->setHidden(false);
    view()->bringSubviewToFront(searchResultsTBView.get());
}

void HomeVC::hideSearchHistory() {
    searchResultsTBView->setHidden(true);
    mSearchBar2->resignFirstResponder();
}

void HomeVC::clearSearchHistory() {
    // Replaces the page's copy with the emptied list, then reloads so the header title and clear
    // button vanish with the entries.
    goodsSearchHistorys = GoodsSearchHistory::clear();
    searchResultsTBView->reloadData();
    searchResultsTBView->setContentOffset({0, -searchResultsTBView->contentInset.top}, false);
}

// MARK: banner

long HomeVC::numberOfPagesInCarousel(ui::BannerCarousel&) {
    return static_cast<long>(bannerURLsArray.size());
}

std::string HomeVC::urlOfPage(ui::BannerCarousel&, long index) {
    // An index outside the list gives an empty address instead of reading past the end.
    return index >= 0 && index < static_cast<long>(bannerURLsArray.size())
               ? bannerURLsArray[static_cast<std::size_t>(index)]
               : std::string();
}

ui::ImagePtr HomeVC::placeholderImageOfPage(ui::BannerCarousel&, long) {
    return ui::Image::imageNamed("缓冲图片3");
}

void HomeVC::didSelectPage(ui::BannerCarousel&, long index) {
    fd::logLine("didSelectedAtIndex:" + std::to_string(index));
    // A banner tap only logs the index and dismisses the header bar's keyboard.
    mSearchBar->resignFirstResponder();
}

// MARK: rows

void HomeVC::classifyNaviCellBtnClick(ui::Button&) {}

void HomeVC::goodsListCellBtnClick(ui::Button&) {
    // Every goods button performs the same segue with the page as sender, whichever goods it
    // shows.
    performSegueWithIdentifier("pushtosellerhome", this);
}

bool HomeVC::isHistory(const ui::TableView& tableView) const {
    // The two tables are told apart by address, and every table method below branches on it.
    return &tableView == searchResultsTBView.get();
}

long HomeVC::goodsRows() const {
    return (static_cast<long>(dataArr1.size()) + kHomeGoodsPerRow - 1) / kHomeGoodsPerRow;
}

long HomeVC::numberOfSectionsInTableView(ui::TableView& tableView) {
    return isHistory(tableView) ? 1 : 2;
}

long HomeVC::numberOfRowsInSection(ui::TableView& tableView, long section) {
    if (isHistory(tableView)) {
        return static_cast<long>(goodsSearchHistorys.size());
    }
    // The main table has a one-row category section, then a goods section of a header row plus the
    // goods rows. Six goods give 1 + 3 = 4 rows.
    return section == 0 ? 1 : 1 + goodsRows();
}

std::shared_ptr<ui::TableViewCell> HomeVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                 IndexPath indexPath) {
    if (isHistory(tableView)) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(kHomeSearchCell, indexPath);
        const auto count = static_cast<long>(goodsSearchHistorys.size());
        // Row 0 shows the list's last entry: with 3 entries, rows 0, 1 and 2 show entries 2, 1 and
        // 0. An out-of-range entry shows an empty line.
        const long entry = count - indexPath.row - 1;
        cell->textLabel().setText(entry >= 0 && entry < count
                                      ? goodsSearchHistorys[static_cast<std::size_t>(entry)]
                                      : std::string());
        cell->textLabel().textColor = ui::Color::grayColor();
        cell->textLabel().font = ui::Font::systemFontOfSize(13);
        return cell;
    }
    if (indexPath.section == 0) {
        // The block adds buttons on every filling: it is made and filled once.
        if (!classifyCell_) {
            classifyCell_ = std::make_shared<ClassifyNaviCell>();
            classifyCell_->delegate = self();
            classifyCell_->setDataArray(classifyNaviArray);
        }
        return classifyCell_;
    }
    if (indexPath.row == 0) {
        return tableView.dequeueReusableCellWithIdentifier(HomeGoodsHeaderCell::kReuseIdentifier, indexPath);
    }
    // The prototype registered for this identifier in loadView makes a GoodsListCell, which the
    // cast relies on.
    auto cell = std::dynamic_pointer_cast<GoodsListCell>(
        tableView.dequeueReusableCellWithIdentifier(GoodsListCell::kIdentifier, indexPath));
    cell->delegate = self();
    // Row r holds goods 2(r - 1) and 2(r - 1) + 1, so row 3 gets goods 4 and 5. A last row with
    // one goods item gets a one-item list.
    const auto first = static_cast<std::size_t>((indexPath.row - 1) * kHomeGoodsPerRow);
    std::vector<GoodsModel> row;
    for (std::size_t i = first; i < dataArr1.size() && i < first + kHomeGoodsPerRow; ++i) {
        row.push_back(dataArr1[i]);
    }
    cell->setDataArray(std::move(row));
    return cell;
}

double HomeVC::heightForRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    if (isHistory(tableView)) {
        return 44;
    }
    if (indexPath.section == 0) {
        return classifyRowHeight(classifyNaviArray.size());
    }
    // A goods row is half the screen width plus 60, so 247.5 on a 375-wide screen.
    return indexPath.row == 0 ? kGoodsHeaderHeight : screenWidth() / 2 + 60;
}

std::optional<std::string> HomeVC::titleForHeaderInSection(ui::TableView& tableView, long) {
    // The history's header title appears only when there are entries; the main table gets none.
    if (isHistory(tableView) && !goodsSearchHistorys.empty()) {
        return std::string("搜索历史");
    }
    return std::nullopt;
}

double HomeVC::heightForHeaderInSection(ui::TableView& tableView, long) {
    return isHistory(tableView) ? kHistoryHeaderHeight : ui::TableView::kNoHeight;
}

double HomeVC::heightForFooterInSection(ui::TableView& tableView, long) {
    // Both tables keep a footer height even when viewForFooterInSection returns nothing.
    return isHistory(tableView) ? kHistoryFooterHeight : kSectionFooterHeight;
}

std::shared_ptr<ui::View> HomeVC::viewForFooterInSection(ui::TableView& tableView, long) {
    // Only the history table, and only with entries, gets the footer holding the clear button.
    if (!isHistory(tableView) || goodsSearchHistorys.empty()) {
        return nullptr;
    }
    const double width = screenWidth();
    auto footer = ui::View::create(Rect(0, 0, width, kHistoryFooterHeight));
    footer->setBackgroundColor(ui::Color::whiteColor());
    // The button is 200 narrower than the screen and centered in the footer.
    auto clear = ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 0, width - 200, 35));
    clear->setTitle("清除搜索历史", ui::Control::Normal);
    clear->setTitleColor(ui::Color::redColor(), ui::Control::Normal);
    clear->titleLabel().font = ui::Font::systemFontOfSize(14);
    clear->setCenter(footer->center());
    clear->layer().cornerRadius = 4;
    clear->layer().borderWidth = 1;
    clear->layer().borderColor = ui::Color::colorWithRed(1.0, 0.4, 0.5);
    // The action holds the page weakly, so the footer does not keep the page alive, and a tap
    // after the page is gone does nothing.
    std::weak_ptr<HomeVC> weak = self();
    clear->addTarget(this, "clearSearchHistory:", ui::Control::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) {
            page->clearSearchHistory();
        }
    });
    footer->addSubview(clear);
    return footer;
}

void HomeVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Main-table rows are only deselected.
    if (!isHistory(tableView)) {
        return;
    }
    const auto count = static_cast<long>(goodsSearchHistorys.size());
    const long entry = count - indexPath.row - 1;
    if (entry < 0 || entry >= count) {
        return;
    }
    // The keyword is copied out before recordPick replaces the list it came from. A pick closes
    // the overlay and records the keyword, with no segue.
    const std::string keyword = goodsSearchHistorys[static_cast<std::size_t>(entry)];
    hideSearchHistory();
    goodsSearchHistorys = GoodsSearchHistory::recordPick(keyword);
}

}  // namespace vomo
