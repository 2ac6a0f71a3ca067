/*
 * Runs the standalone goods search page. On load it creates the shared search-history panel,
 * configures its bar, and hands the bar the keyboard. When the panel reports a search, the page
 * stores the keyword and performs "pushtosellergoodslist", and prepareForSegue passes the keyword
 * and the nearby-search mode to the SellerGoodsListVC. Leaving the page resets the search in
 * viewWillDisappear and cancels pending requests in viewDidDisappear.
 */
#include "app/Home/IndexSearchVC.h"

#include "app/Common/GoodsSearchHistoryPanel.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace ui = platform::ui;

IndexSearchVC::~IndexSearchVC() = default;

void IndexSearchVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The page's own white: the history covers it only while the shopper searches, and once a search is
    // cancelled (coming back from the results) nothing else stands in front of the screen's black.
    view()->setBackgroundColor(platform::ui::Color::whiteColor());
    navigationItem().setTitle("");
    // The panel gets this page both as its host and as its delegate; the bar is read only after
    // initMysearchBar has run.
    searchPanel = GoodsSearchHistoryPanel::create(*this, this);
    searchPanel->initCancelSearchBarItem();
    searchPanel->initMysearchBar();
    searchPanel->mSearchBar->placeholder = kSearchBarPlaceholder;
    searchPanel->mSearchBar->setText("");
    searchPanel->mSearchBar->setHidden(false);
    searchPanel->initSearchHistoryData();
    // The keyboard at once: beginning to edit shows the history.
    searchPanel->mSearchBar->becomeFirstResponder();
}

void IndexSearchVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    cancelSearchBar();
}

void IndexSearchVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    platform::foundation::logLine("sellerhome viewDidDisappear and request cancel");
    // A page that never made a request has no manager, so there is nothing to cancel.
    if (requestManager) {
        requestManager->cancel();
    }
}

void IndexSearchVC::cancelSearchBar() {
    // Guards against a call before viewDidLoad has built the panel.
    if (!searchPanel) {
        return;
    }
    searchPanel->cancelSearchBar();
    searchPanel->mSearchBar->setText("");
}

void IndexSearchVC::goodsSearchHistoryPanelSearch(GoodsSearchHistoryPanel&, const std::string& keyword,
                                                  bool) {
    // The keyword has to be stored before the segue, because prepareForSegue reads it from here;
    // typed and picked keywords are treated alike.
    queryKeyWord = keyword;
    performSegueWithIdentifier("pushtosellergoodslist", nullptr);
}

void IndexSearchVC::goodsSearchHistoryPanelDidCancel(GoodsSearchHistoryPanel&) {
    searchPanel->mSearchBar->setText("");
}

void IndexSearchVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Any other segue leaves both the page and its destination untouched.
    if (segue.identifier() != "pushtosellergoodslist") {
        return;
    }
    // The page records the mode even when the destination turns out not to be a SellerGoodsListVC
    // and so receives nothing.
    handelRequestGoodsType = GoodsListNearbySearch;
    if (auto list = std::dynamic_pointer_cast<SellerGoodsListVC>(segue.destinationViewController())) {
        list->queryKeyWord = queryKeyWord;
        list->handelRequestGoodsType = GoodsListNearbySearch;
    }
}

}  // namespace vomo
