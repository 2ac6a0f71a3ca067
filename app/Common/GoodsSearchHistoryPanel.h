#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class BarButtonItem;
class SearchBar;
class TableView;
class View;
class ViewController;
}  // namespace platform::ui

namespace vomo {

class GoodsSearchHistoryPanelDelegate;

/// The search bar that a goods search screen puts in its navigation bar, with the keywords searched before
/// shown in a table over the screen while the shopper types, and the right bar button that cancels. The
/// screen supplies the bar's text, placeholder and visibility and, through its delegate, what a search does;
/// the keyword rules are `GoodsSearchHistory`'s.
///
/// The screen owns the panel (by shared pointer) and the panel's delegate is that screen (not owned). The
/// history table is a subview of the screen's view; the title view and the bar button belong to the
/// screen's navigation item. Their actions hold the panel weakly.
class GoodsSearchHistoryPanel : public platform::ui::SearchBarDelegate,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public std::enable_shared_from_this<GoodsSearchHistoryPanel> {
  public:
    static constexpr const char* kCellIdentifier = "SearchResultsCell";
    static constexpr const char* kClearTitle = "清除搜索历史";
    /// The cancel button's titles: blank at first, "取消" while the search bar is edited, blank (one blank
    /// fewer) after a cancel.
    static constexpr const char* kCancelTitleAtStart = "            ";
    static constexpr const char* kCancelTitleEditing = "  取消 ";
    static constexpr const char* kCancelTitleAfterCancel = "           ";

    /// Makes the panel for `owner` (whose view must have loaded) and adds the hidden history table to the
    /// owner's view.
    static std::shared_ptr<GoodsSearchHistoryPanel> create(platform::ui::ViewController& owner,
                                                           GoodsSearchHistoryPanelDelegate* delegate);
    GoodsSearchHistoryPanel(platform::ui::ViewController& owner, GoodsSearchHistoryPanelDelegate* delegate);
    ~GoodsSearchHistoryPanel() override;

    /// The keywords, oldest first, as last read or written.
    std::vector<std::string> goodsSearchHistorys;
    std::shared_ptr<platform::ui::SearchBar> mSearchBar;
    std::shared_ptr<platform::ui::View> myTitleView;
    std::shared_ptr<platform::ui::BarButtonItem> cancelSearchBarItem;
    std::shared_ptr<platform::ui::TableView> searchResultsTBView;

    /// Builds the title view with the search bar in it and makes it the owner's navigation title view.
    void initMysearchBar();
    /// Makes the cancel button the owner's right bar button.
    void initCancelSearchBarItem();
    /// Reads the stored keywords.
    void initSearchHistoryData();
    /// Places the history table for a list screen: from the status bar down, insets 44 at the top and 300
    /// at the bottom, no indicator, in front of the owner's other views.
    void adjustSearchResultsTBView();
    /// Shows the history (read afresh) from its newest keyword, as when the search bar begins editing.
    void showSearchHistory();
    /// Hides the history, blanks the cancel button and takes the keyboard from the search bar.
    void cancelSearchBar();
    /// Deletes the stored keywords and shows the empty history from its top.
    void clearSearchHistory();

    // Search bar.
    void searchBarTextDidBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    // History table.
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  private:
    void scrollSearchHistoryToTop();

    platform::ui::ViewController* owner_;
    GoodsSearchHistoryPanelDelegate* delegate_;
};

}  // namespace vomo
