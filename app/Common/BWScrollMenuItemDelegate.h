#pragma once

namespace vomo {

class BWScrollMenuItem;

/// Told when a touch ends on a `BWScrollMenuItem`. Not owned by the item.
class BWScrollMenuItemDelegate {
  public:
    virtual ~BWScrollMenuItemDelegate() = default;
    virtual void didTapMenuItem(BWScrollMenuItem& /*item*/) {}
};

}  // namespace vomo
