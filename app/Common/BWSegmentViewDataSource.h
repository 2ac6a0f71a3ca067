#pragma once

#include <memory>

namespace vomo {

class BWSegmentView;
class BWSegmentViewItem;

/// May replace the items a `BWSegmentView` makes. Not owned by the view.
class BWSegmentViewDataSource {
  public:
    virtual ~BWSegmentViewDataSource() = default;
    /// The item to use for `index`; the default keeps the one made.
    virtual std::shared_ptr<BWSegmentViewItem> menuItem(std::shared_ptr<BWSegmentViewItem> item,
                                                        long /*index*/) {
        return item;
    }
};

}  // namespace vomo
