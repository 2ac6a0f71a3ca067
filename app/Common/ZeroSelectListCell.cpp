/*
 * Lays out a pop-up list row by letting the base cell lay out first, then pinning the icon and
 * title to fixed frames on a rounded, clipped row.
 */
#include "app/Common/ZeroSelectListCell.h"

#include <utility>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

ZeroSelectListCell::ZeroSelectListCell(std::string reuseIdentifier)
    : TableViewCell(Style::Value1, std::move(reuseIdentifier)) {}

void ZeroSelectListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    layer().cornerRadius = 3;
    setClipsToBounds(true);
    imageView().setFrame(Rect(15, 10, 20, 20));
    const Rect text = textLabel().frame();
    // Only x and width are fixed here; the title keeps the base layout's y and height, so it
    // starts 10 points after the icon's right edge.
    textLabel().setFrame(Rect(45, text.y(), 80, text.height()));
}

}  // namespace vomo
