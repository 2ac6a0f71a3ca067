#pragma once

namespace vomo {

class BWSSScrollMenuItem;

/// Told when a touch ends on a `BWSSScrollMenuItem`. Not owned by the item.
class BWSSScrollMenuItemDelegate {
  public:
    virtual ~BWSSScrollMenuItemDelegate() = default;
    virtual void didTapMenuItem(BWSSScrollMenuItem& /*item*/) {}
};

}  // namespace vomo
