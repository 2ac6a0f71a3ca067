// The shop home's search: the search bar in the title view, the history table over the shop table, and
// the hand-off of a word to the shop goods list.

#include <utility>

#include "app/Common/GoodsSearchHistory.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Text.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

constexpr const char* kHistoryCellIdentifier = "SearchResultsCell";
constexpr double kHistoryFooterHeight = 60;

}  // namespace

void SellerHome::initMysearchBar() {
    const double width = foundation::Screen::main().width;
    // The title view starts 50 points from the left and is 120 points narrower than the screen,
    // leaving room for the bar buttons on both sides.
    myTitleView = ui::View::create(Rect(50, 0, width - 120, ui::NavigationBar::kHeight));
    myTitleView->setBackgroundColor(ui::Color::clearColor());
    myTitleView->autoresizingMask = ui::View::FlexibleWidth;
    navigationItem().setTitleView(myTitleView);

    mSearchBar = ui::SearchBar::create(Rect(0, 0, width - 120, ui::NavigationBar::kHeight));
    mSearchBar->delegate = this;
    // The bar stays hidden until a goods reply calls showSearchBar.
    mSearchBar->setHidden(true);
    mSearchBar->autoresizingMask = ui::View::FlexibleWidth;
    mSearchBar->showsCancelButton = false;
    mSearchBar->placeholder = "搜索本店商品";
    mSearchBar->searchBarStyle = ui::SearchBar::Style::Minimal;
    mSearchBar->translucent = true;
    mSearchBar->autocapitalizationType = ui::AutocapitalizationType::None;
    mSearchBar->sizeToFit();
    myTitleView->addSubview(mSearchBar);
}

void SellerHome::showSearchBar() {
    if (mSearchBar) {
        mSearchBar->setHidden(false);
    }
}

// The negative fixed space pulls the custom button toward the screen edge.
void SellerHome::setRightItemsToMore() {
    navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-16), ui::BarButtonItem::initWithCustomView(rightBarBtn)});
}

void SellerHome::initSearchHistoryData() {
    goodsSearchHistorys = GoodsSearchHistory::load();
}

// The history table stays hidden until editing begins. Its 44-point top inset keeps the first row
// below whatever sits over its top edge, and it is brought above the shop table.
void SellerHome::adjustSearchResultsTBView() {
    searchResultsTBView->setHidden(true);
    searchResultsTBView->showsVerticalScrollIndicator = false;
    searchResultsTBView->contentInset = ui::EdgeInsets{44, 0, 300, 0};
    searchResultsTBView->scrollIndicatorInsets = ui::EdgeInsets{44, 0, 300, 0};
    view()->bringSubviewToFront(searchResultsTBView.get());
}

// Editing shows the history over the shop table and swaps the right bar items for the cancel item.
// endSearchMode puts them back.
void SellerHome::searchBarTextDidBeginEditing(ui::SearchBar&) {
    // Another screen may have searched since: show the words as stored now.
    initSearchHistoryData();
    searchResultsTBView->setHidden(false);
    view()->bringSubviewToFront(searchResultsTBView.get());
    searchResultsTBView->reloadData();
    navigationItem().setRightBarButtonItems({ui::BarButtonItem::fixedSpace(-16), cancelSearchBarItem});
}

void SellerHome::endSearchMode() {
    // Returns early when either view has not been created yet, for example when viewWillDisappear
    // runs first.
    if (!searchResultsTBView || !mSearchBar) {
        return;
    }
    searchResultsTBView->setHidden(true);
    mSearchBar->resignFirstResponder();
    mSearchBar->setText("");
    setRightItemsToMore();
}

void SellerHome::cancelSearchBar() {
    endSearchMode();
}

void SellerHome::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    endSearchMode();
}

// Input that is empty after trimming whitespace and newlines is ignored. Other text is kept as
// typed, recorded in the history and sent to the goods list.
void SellerHome::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    isLoadMore = false;
    const std::string text = searchBar.text();
    if (foundation::trimWhitespaceAndNewlines(text).empty()) {
        return;
    }
    queryKeyWord = text;
    goodsSearchHistorys = GoodsSearchHistory::recordSearch(text);
    openGoodsList();
}

void SellerHome::openGoodsList() {
    // Type 1 marks the next goods request as a keyword search.
    handelRequestGoodsType = 1;
    performSegueWithIdentifier("pushtosellergoodslist", this);
}

// History rows are shown newest first, so row r maps to stored index count − 1 − r. With [a, b,
// c], row 0 picks c, which is recorded again as a pick. With one entry, that entry is used
// whatever the row, without recording the pick.
void SellerHome::pickHistoryRow(long row) {
    const auto count = goodsSearchHistorys.size();
    if (count >= 2) {
        if (row < 0 || static_cast<std::size_t>(row) >= count) {
            return;
        }
        const std::string word = goodsSearchHistorys[count - 1 - static_cast<std::size_t>(row)];
        queryKeyWord = word;
        goodsSearchHistorys = GoodsSearchHistory::recordPick(word);
    } else if (count == 1) {
        queryKeyWord = goodsSearchHistorys.front();
    }
    openGoodsList();
}

// After clearing, the table scrolls back to the top edge of its inset so the now-empty list is not
// left scrolled.
void SellerHome::clearSearchHistory() {
    GoodsSearchHistory::clear();
    initSearchHistoryData();
    searchResultsTBView->reloadData();
    searchResultsTBView->setContentOffset(ui::Point{0, -searchResultsTBView->contentInset.top}, false);
}

long SellerHome::historyRows() const {
    return static_cast<long>(goodsSearchHistorys.size());
}

// Uses the same newest-first order as pickHistoryRow. A row past the end shows an empty label.
std::shared_ptr<ui::TableViewCell> SellerHome::historyCell(ui::TableView& tableView, IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kHistoryCellIdentifier, indexPath);
    const auto count = goodsSearchHistorys.size();
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel().setText(row < count ? goodsSearchHistorys[count - 1 - row] : "");
    cell->textLabel().textColor = ui::Color::grayColor();
    cell->textLabel().font = ui::Font::systemFontOfSize(13);
    return cell;
}

// The "搜索历史" header appears only on the history table and only when it has entries.
std::optional<std::string> SellerHome::titleForHeaderInSection(ui::TableView& tableView, long) {
    if (&tableView == searchResultsTBView.get() && !goodsSearchHistorys.empty()) {
        return std::string("搜索历史");
    }
    return std::nullopt;
}

// The clear-history footer appears under the same conditions. The 35-point button is centred
// vertically in the 60-point footer at y 12.5, with a 100-point margin on each side.
std::shared_ptr<ui::View> SellerHome::viewForFooterInSection(ui::TableView& tableView, long) {
    if (&tableView != searchResultsTBView.get() || goodsSearchHistorys.empty()) {
        return nullptr;
    }
    const double width = foundation::Screen::main().width;
    auto footer = ui::View::create(Rect(0, 0, width, kHistoryFooterHeight));
    footer->setBackgroundColor(ui::Color::whiteColor());
    auto clear = ui::Button::create(ui::Button::ButtonType::Custom,
                                    Rect(100, (kHistoryFooterHeight - 35) / 2, width - 200, 35));
    clear->setTitle("清除搜索历史", ui::Control::Normal);
    clear->setTitleColor(ui::Color::redColor(), ui::Control::Normal);
    clear->titleLabel().font = ui::Font::systemFontOfSize(14);
    clear->layer().cornerRadius = 4;
    clear->layer().borderWidth = 1;
    clear->layer().borderColor = ui::Color::colorWithRed(1.0, 0.4, 0.5);
    // The action captures a weak reference, so the footer button does not keep this screen alive.
    clear->addTarget(this, "clearSearchHistory:", ui::Control::TouchUpInside,
                     [weak = weakSelf()](ui::Control&) {
                         if (auto self = weak.lock()) {
                             self->clearSearchHistory();
                         }
                     });
    footer->addSubview(clear);
    return footer;
}

}  // namespace vomo
