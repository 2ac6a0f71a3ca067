#pragma once

#include <memory>
#include <string>

#include "app/Common/BaseViewController.h"
#include "app/Common/GoodsSearchHistoryPanelDelegate.h"

namespace vomo {

class GoodsSearchHistoryPanel;

/// A page with nothing but the goods search bar and the keyword history ("First"/"IndexSearchVC"; no
/// screen of the app opens it). A typed or picked keyword opens the goods list ("pushtosellergoodslist")
/// in its nearby search mode; the history is the one every goods search shares (`GoodsSearchHistory`).
///
/// The page takes the keyboard as it loads, so the history shows at once. Leaving it cancels the search
/// (an empty bar, the history hidden) and the page's requests; coming back shows the empty bar over the
/// page's white until the shopper taps it again.
class IndexSearchVC : public BaseViewController, public GoodsSearchHistoryPanelDelegate {
  public:
    static constexpr const char* kSearchBarPlaceholder = "搜索商品";

    ~IndexSearchVC() override;

    /// The keyword of the last search, handed to the goods list.
    std::string queryKeyWord;
    /// What the goods list is asked to list: `GoodsListNearbySearch` once a search leaves the page.
    long handelRequestGoodsType = 0;
    std::shared_ptr<GoodsSearchHistoryPanel> searchPanel;

    /// Hides the history, blanks the cancel button, takes the keyboard and empties the bar.
    void cancelSearchBar();

    void goodsSearchHistoryPanelSearch(GoodsSearchHistoryPanel& panel, const std::string& keyword,
                                       bool picked) override;
    void goodsSearchHistoryPanelDidCancel(GoodsSearchHistoryPanel& panel) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
};

}  // namespace vomo
