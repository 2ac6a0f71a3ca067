/*
 * Ties a goods search screen's navigation-bar search bar and cancel button to a history table laid
 * over the screen's view. The panel is the table's data source and delegate and the search bar's
 * delegate. Beginning to edit reads the stored keywords and shows the table; the search key
 * records the typed keyword; picking a row records it as the newest. After recording, each tells
 * the screen's delegate. Rows list keywords newest first. Build the panel with `create`, because
 * its callbacks rely on `shared_from_this` and `weak_from_this`.
 */
#include "app/Common/GoodsSearchHistoryPanel.h"

#include "app/Common/GoodsSearchHistory.h"
#include "app/Common/GoodsSearchHistoryPanelDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {
constexpr double kHistoryRowHeight = 44;
constexpr double kFooterHeight = 60;
}  // namespace

std::shared_ptr<GoodsSearchHistoryPanel> GoodsSearchHistoryPanel::create(
    ui::ViewController& owner, GoodsSearchHistoryPanelDelegate* delegate) {
    // Built by `make_shared` so the panel's `shared_from_this` and `weak_from_this` calls have an
    // owner to refer to.
    return std::make_shared<GoodsSearchHistoryPanel>(owner, delegate);
}

GoodsSearchHistoryPanel::GoodsSearchHistoryPanel(ui::ViewController& owner,
                                                 GoodsSearchHistoryPanelDelegate* delegate)
    : owner_(&owner), delegate_(delegate) {
    // The owner's view is dereferenced at once, so it must already exist.
    auto& root = *owner.view();
    searchResultsTBView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    searchResultsTBView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // Stays hidden until the search bar begins editing.
    searchResultsTBView->setHidden(true);
    // Rows are built in the subtitle style, and only their text label is filled.
    searchResultsTBView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return ui::TableViewCell::create(ui::TableViewCell::Style::Subtitle, identifier);
        },
        kCellIdentifier);
    // The table gets a raw pointer to the panel; the destructor takes it back.
    searchResultsTBView->setDataSource(this);
    searchResultsTBView->setDelegate(this);
    root.addSubview(searchResultsTBView);
}

GoodsSearchHistoryPanel::~GoodsSearchHistoryPanel() {
    // The table and the search bar live on in the owner's views and navigation item after the
    // panel goes. Their pointers back to it are cleared here so they stop calling into it.
    searchResultsTBView->setDataSource(nullptr);
    searchResultsTBView->setDelegate(nullptr);
    if (mSearchBar) {
        mSearchBar->delegate = nullptr;
    }
}

void GoodsSearchHistoryPanel::initMysearchBar() {
    // Uses the navigation bar's real height when the owner has one, else the platform's standard
    // bar height.
    double barHeight = ui::NavigationBar::kHeight;
    if (auto* navigation = owner_->navigationController(); navigation && navigation->navigationBar()) {
        barHeight = navigation->navigationBar()->frame().size.height;
    }
    // The title view is the status bar's width minus 120, placed at x 50. A 375-point-wide status
    // bar gives 255 points.
    const double width = ui::Application::sharedApplication().statusBarFrame().size.width - 120;
    myTitleView = ui::View::create(Rect{50, 0, width, barHeight});
    myTitleView->setBackgroundColor(Color::clearColor());
    myTitleView->autoresizingMask = ui::View::FlexibleWidth;
    owner_->navigationItem().setTitleView(myTitleView);

    mSearchBar = ui::SearchBar::create(Rect{0, 0, width, barHeight});
    mSearchBar->delegate = this;
    mSearchBar->autoresizingMask = ui::View::FlexibleWidth;
    mSearchBar->showsCancelButton = false;
    mSearchBar->searchBarStyle = ui::SearchBar::Style::Minimal;
    mSearchBar->translucent = true;
    mSearchBar->autocapitalizationType = ui::AutocapitalizationType::None;
    // `sizeToFit` may change the bar's frame from the one just given.
    mSearchBar->sizeToFit();
    myTitleView->addSubview(mSearchBar);
}

void GoodsSearchHistoryPanel::initCancelSearchBarItem() {
    // The bar button is held by the navigation item, so its action holds the panel weakly. A tap
    // after the panel is gone does nothing.
    std::weak_ptr<GoodsSearchHistoryPanel> weakSelf = weak_from_this();
    cancelSearchBarItem = ui::BarButtonItem::initWithTitle(
        kCancelTitleAtStart, ui::BarButtonItem::Style::Plain, [weakSelf](ui::BarButtonItem&) {
            if (auto self = weakSelf.lock()) {
                // The panel closes itself first; only then is the delegate told.
                self->cancelSearchBar();
                if (self->delegate_ != nullptr) {
                    self->delegate_->goodsSearchHistoryPanelDidCancel(*self);
                }
            }
        });
    cancelSearchBarItem->setTintColor(Color::darkGrayColor());
    owner_->navigationItem().setRightBarButtonItem(cancelSearchBarItem);
}

void GoodsSearchHistoryPanel::initSearchHistoryData() {
    // An empty list when nothing is stored.
    goodsSearchHistorys = GoodsSearchHistory::load();
}

void GoodsSearchHistoryPanel::adjustSearchResultsTBView() {
    // The table lies from the status bar down, so its top inset is the navigation bar: the newest keyword
    // shows right under the bar, the keyboard's room is the bottom inset.
    const double top = ui::Application::sharedApplication().statusBarFrame().size.height;
    Rect frame = owner_->view()->bounds();
    frame.origin.y = top;
    frame.size.height -= top;
    searchResultsTBView->setFrame(frame);
    searchResultsTBView->showsVerticalScrollIndicator = false;
    searchResultsTBView->contentInset.top = 44;
    searchResultsTBView->contentInset.bottom = 300;
    searchResultsTBView->scrollIndicatorInsets.top = 44;
    searchResultsTBView->scrollIndicatorInsets.bottom = 300;
    // Scrolls after the insets change, so the offset uses the new 44-point top inset.
    scrollSearchHistoryToTop();
    owner_->view()->bringSubviewToFront(searchResultsTBView.get());
}

void GoodsSearchHistoryPanel::scrollSearchHistoryToTop() {
    // An offset of minus the top inset puts the first row, the newest keyword, right under the
    // inset. With an inset of 44 the offset is y = -44.
    searchResultsTBView->setContentOffset({0, -searchResultsTBView->contentInset.top}, false);
}

void GoodsSearchHistoryPanel::showSearchHistory() {
    // Another screen may have saved keywords since this one last looked.
    initSearchHistoryData();
    searchResultsTBView->setHidden(false);
    owner_->view()->bringSubviewToFront(searchResultsTBView.get());
    // Reloads before scrolling so the offset applies to the fresh rows.
    searchResultsTBView->reloadData();
    scrollSearchHistoryToTop();
    // The cancel button exists only once `initCancelSearchBarItem` has run.
    if (cancelSearchBarItem) {
        cancelSearchBarItem->setTitle(kCancelTitleEditing);
    }
}

void GoodsSearchHistoryPanel::cancelSearchBar() {
    searchResultsTBView->setHidden(true);
    if (cancelSearchBarItem) {
        cancelSearchBarItem->setTitle(kCancelTitleAfterCancel);
    }
    if (mSearchBar) {
        mSearchBar->resignFirstResponder();
    }
}

void GoodsSearchHistoryPanel::clearSearchHistory() {
    // `clear` returns what is read after deleting, so the table shows the empty list.
    goodsSearchHistorys = GoodsSearchHistory::clear();
    searchResultsTBView->reloadData();
    scrollSearchHistoryToTop();
}

void GoodsSearchHistoryPanel::searchBarTextDidBeginEditing(ui::SearchBar&) {
    // Keeps the panel alive while the delegate runs, even if the delegate drops its own pointer to
    // it. This throws if no shared pointer owns the panel.
    auto keep = shared_from_this();
    if (delegate_ != nullptr) {
        // The delegate hears of the edit before the history appears.
        delegate_->goodsSearchHistoryPanelWillShow(*this);
    }
    showSearchHistory();
}

void GoodsSearchHistoryPanel::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
    auto keep = shared_from_this();
    const std::string keyword = searchBar.text();
    // The keyword is stored, and this panel's copy replaced, before the delegate searches.
    goodsSearchHistorys = GoodsSearchHistory::recordSearch(keyword);
    if (delegate_ != nullptr) {
        delegate_->goodsSearchHistoryPanelSearch(*this, keyword, false);
    }
}

long GoodsSearchHistoryPanel::numberOfRowsInSection(ui::TableView&, long) {
    // A single section, holding one row per stored keyword.
    return static_cast<long>(goodsSearchHistorys.size());
}

std::shared_ptr<ui::TableViewCell> GoodsSearchHistoryPanel::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    const long count = static_cast<long>(goodsSearchHistorys.size());
    // Rows run newest first. With 3 keywords, row 0 maps to entry 2 (the newest) and row 2 to
    // entry 0.
    const long entry = count - indexPath.row - 1;
    auto& label = cell->textLabel();
    // A row with no matching entry shows empty text.
    label.setText(entry >= 0 && entry < count ? goodsSearchHistorys[static_cast<std::size_t>(entry)] : "");
    label.textColor = Color::grayColor();
    label.font = ui::Font::systemFontOfSize(13);
    return cell;
}

double GoodsSearchHistoryPanel::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    return kHistoryRowHeight;
}

double GoodsSearchHistoryPanel::heightForHeaderInSection(ui::TableView&, long) {
    // The section has no header.
    return ui::TableView::kNoHeight;
}

double GoodsSearchHistoryPanel::heightForFooterInSection(ui::TableView&, long) {
    return kFooterHeight;
}

std::shared_ptr<ui::View> GoodsSearchHistoryPanel::viewForFooterInSection(ui::TableView&, long) {
    // With no keywords there is no footer, so no clear button, though the footer space stays 60
    // high.
    if (goodsSearchHistorys.empty()) {
        return nullptr;
    }
    const double width = ui::Screen::mainScreen().bounds().width();
    auto footer = ui::View::create(Rect{0, 0, width, kFooterHeight});
    footer->setBackgroundColor(Color::whiteColor());
    // The clear button is the screen width minus 200 wide, centred in the footer. A 375-point
    // screen gives 175.
    auto clear = ui::Button::create(ui::Button::ButtonType::Custom, Rect{0, 0, width - 200, 35});
    clear->setTitle(kClearTitle, Control::Normal);
    clear->setTitleColor(Color::redColor(), Control::Normal);
    clear->titleLabel().font = ui::Font::systemFontOfSize(14);
    clear->setCenter(footer->center());
    clear->layer().cornerRadius = 4;
    clear->layer().borderWidth = 1;
    clear->layer().borderColor = Color::colorWithRed(1.0, 0.4, 0.5);
    std::weak_ptr<GoodsSearchHistoryPanel> weakSelf = weak_from_this();
    // The button's action holds the panel weakly, so the table's footer does not keep the panel
    // alive.
    clear->addTarget(this, "clearSearchHistory:", Control::TouchUpInside, [weakSelf](Control&) {
        if (auto self = weakSelf.lock()) {
            self->clearSearchHistory();
        }
    });
    footer->addSubview(clear);
    return footer;
}

void GoodsSearchHistoryPanel::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    auto keep = shared_from_this();
    tableView.deselectRowAtIndexPath(indexPath, true);
    const long count = static_cast<long>(goodsSearchHistorys.size());
    // The same newest-first row-to-entry mapping as the cells use.
    const long entry = count - indexPath.row - 1;
    if (entry < 0 || entry >= count) {
        return;
    }
    // Copied out because `recordPick` replaces the vector the keyword came from.
    const std::string keyword = goodsSearchHistorys[static_cast<std::size_t>(entry)];
    // A picked keyword moves to the newest place; one no longer stored is recorded as a new
    // search.
    goodsSearchHistorys = GoodsSearchHistory::recordPick(keyword);
    if (delegate_ != nullptr) {
        delegate_->goodsSearchHistoryPanelSearch(*this, keyword, true);
    }
}

}  // namespace vomo
