/*
 * Builds the promotion row of the shop information page. setDataArray clears any earlier lines and
 * keeps the tag list, treating anything but an array as empty, and ShopPromotionTagRows draws each
 * line. A tag whose "type" is not 0 also gets a clear full-width button tagged 13000 + index and a
 * right arrow. A tap turns the button tag back into an index and hands a copy of that tag to the
 * weakly held delegate. Both reuse and destruction detach this cell from its buttons.
 */
#include "app/Shop/QKO2OSellerHomeInfoVCCell1.h"

#include <utility>

#include "app/Shop/QKO2OSellerHomeInfoVCCell1Delegate.h"
#include "app/Shop/ShopPromotionTagRows.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

QKO2OSellerHomeInfoVCCell1::QKO2OSellerHomeInfoVCCell1(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // Starts one line tall (38 points) and as wide as the screen.
    setFrame(Rect{0, 0, ui::Screen::mainScreen().bounds().width(), kLineHeight});
    setBackgroundColor(ui::Color::clearColor());
}

QKO2OSellerHomeInfoVCCell1::~QKO2OSellerHomeInfoVCCell1() {
    // Detaches the cell from every button it added, so no button keeps this cell as its target
    // once the cell is gone.
    for (const auto& subview : contentView().subviews()) {
        if (auto* button = dynamic_cast<ui::Button*>(subview.get())) {
            button->removeTarget(this);
        }
    }
}

void QKO2OSellerHomeInfoVCCell1::removeLines() {
    // Works on a copy of the list, because removing each view changes the content view's own list.
    const auto subviews = contentView().subviews();
    for (const auto& subview : subviews) {
        if (auto* button = dynamic_cast<ui::Button*>(subview.get())) {
            button->removeTarget(this);
        }
        subview->removeFromSuperview();
    }
}

void QKO2OSellerHomeInfoVCCell1::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A reused cell shows none of its earlier row's lines until setDataArray runs again.
    removeLines();
}

void QKO2OSellerHomeInfoVCCell1::setDataArray(nlohmann::json tags) {
    removeLines();
    dataArray_ = tags.is_array() ? std::move(tags) : nlohmann::json::array();
    const double width = ui::Screen::mainScreen().bounds().width();
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        const auto& tag = dataArray_[i];
        ShopPromotionTagRows::addRow(contentView(), i, tag);
        // Type 0 lines are still drawn but get no button or arrow, so they cannot be tapped.
        if (platform::foundation::integerForKey(tag, "type") == 0) {
            continue;
        }
        const double y = ShopPromotionTagRows::rowY(i);
        auto button = ui::Button::create(ui::Button::ButtonType::Custom, Rect{0, y - 5, width, 28});
        button->tag = kButtonTag + static_cast<long>(i);
        button->setBackgroundColor(ui::Color::clearColor());
        button->accessibilityLabel = platform::foundation::textForKey(tag, "words");
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
        contentView().addSubview(button);

        auto arrow = ui::ImageView::create(Rect{width - 20, y + 1, 7, 15});
        arrow->setImage(ui::Image::imageNamed("qko2o_arrow_right"));
        contentView().addSubview(arrow);
    }
}

void QKO2OSellerHomeInfoVCCell1::btnClick(ui::Button& sender) {
    const long index = sender.tag - kButtonTag;
    // A tag outside the current list returns without reaching the delegate.
    if (index < 0 || static_cast<std::size_t>(index) >= dataArray_.size()) {
        return;
    }
    if (auto target = delegate.lock()) {
        // A copy: the delegate may fill this cell again while it handles the tap.
        const nlohmann::json dic = dataArray_[static_cast<std::size_t>(index)];
        target->sellerHomeInfoVCCell1BtnClick(sender, dic);
    }
}

}  // namespace vomo
