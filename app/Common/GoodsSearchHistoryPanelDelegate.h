#pragma once

#include <string>

namespace vomo {

class GoodsSearchHistoryPanel;

/// What a goods search screen does with its search panel: the search itself, and what it adds to the
/// panel's own behaviour when the search bar is edited or cancelled.
class GoodsSearchHistoryPanelDelegate {
  public:
    virtual ~GoodsSearchHistoryPanelDelegate() = default;
    /// The shopper searched `keyword`: typed and sent with the search key (`picked` false) or picked from
    /// the history (`picked` true). The history has been saved by then; the panel is still open.
    virtual void goodsSearchHistoryPanelSearch(GoodsSearchHistoryPanel& panel, const std::string& keyword,
                                               bool picked) = 0;
    /// The search bar began editing, before the history shows.
    virtual void goodsSearchHistoryPanelWillShow(GoodsSearchHistoryPanel& /*panel*/) {}
    /// The panel was closed by its cancel button.
    virtual void goodsSearchHistoryPanelDidCancel(GoodsSearchHistoryPanel& /*panel*/) {}
};

}  // namespace vomo
