/*
 * Builds a shared list item by moving the given icon and title into it, with no check on either.
 */
#include "app/Common/ZeroSelectListItem.h"

#include <utility>

namespace vomo {

std::shared_ptr<ZeroSelectListItem> ZeroSelectListItem::initWithIconImage(platform::ui::ImagePtr iconImage,
                                                                          std::string title) {
    auto item = std::make_shared<ZeroSelectListItem>();
    item->iconImage = std::move(iconImage);
    item->title = std::move(title);
    return item;
}

}  // namespace vomo
