#pragma once

namespace vomo {

/// Told the index of a title the shopper tapped on a `BWScrollMenuView`. Not owned by the menu.
class BWScrollMenuViewDelegate {
  public:
    virtual ~BWScrollMenuViewDelegate() = default;
    virtual void menuViewDidSelectIndex(long index) = 0;
};

}  // namespace vomo
