#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace vomo {

/// One row of a `BWDropdownMenu`: a title, an optional icon, and what a tap on it does.
class BWDropdownMenuCellItem {
  public:
    /// Gets the row's index and the item's `info`.
    using CallBack = std::function<void(long index, const std::any& info)>;

    static std::shared_ptr<BWDropdownMenuCellItem> itemWithTitleIconName(std::string title,
                                                                         std::string iconName,
                                                                         CallBack callBack);
    static std::shared_ptr<BWDropdownMenuCellItem> itemWithTitleCallBack(std::string title,
                                                                         CallBack callBack);
    /// An empty item.
    static std::shared_ptr<BWDropdownMenuCellItem> Item();

    std::string title;
    std::string iconName;
    CallBack callBack;
    std::any info;
    /// Not used by the menu.
    bool isSelected = false;
};

}  // namespace vomo
