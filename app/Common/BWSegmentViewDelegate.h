#pragma once

namespace vomo {

class BWSegmentViewItem;

/// Told of taps on a `BWSegmentView`'s items. Not owned by the view.
class BWSegmentViewDelegate {
  public:
    virtual ~BWSegmentViewDelegate() = default;
    /// The tapped item, its index and the item selected before (which may be the same).
    virtual void didTapCurrentMenuItem(BWSegmentViewItem& /*item*/, long /*index*/,
                                       BWSegmentViewItem* /*lastMenu*/) {}
};

}  // namespace vomo
