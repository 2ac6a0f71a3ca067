/*
 * Factories for menu rows. Each one builds an empty item through `Item` and fills in only the
 * fields it is given, so `info` stays empty and `isSelected` stays false.
 */
#include "app/Common/BWDropdownMenuCellItem.h"

#include <utility>

namespace vomo {

std::shared_ptr<BWDropdownMenuCellItem> BWDropdownMenuCellItem::itemWithTitleIconName(std::string title,
                                                                                      std::string iconName,
                                                                                      CallBack callBack) {
    auto item = Item();
    item->title = std::move(title);
    item->iconName = std::move(iconName);
    item->callBack = std::move(callBack);
    return item;
}

std::shared_ptr<BWDropdownMenuCellItem> BWDropdownMenuCellItem::itemWithTitleCallBack(std::string title,
                                                                                      CallBack callBack) {
    // The icon name is left empty; otherwise the item is the same as one made by
    // `itemWithTitleIconName`.
    return itemWithTitleIconName(std::move(title), std::string(), std::move(callBack));
}

std::shared_ptr<BWDropdownMenuCellItem> BWDropdownMenuCellItem::Item() {
    return std::make_shared<BWDropdownMenuCellItem>();
}

}  // namespace vomo
