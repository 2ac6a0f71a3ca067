/*
 * Builds the activity header's fixed views (arrow, tap button and count label) at the screen's
 * width, and adds one promotion-tag row per tag through `ShopPromotionTagRows`. `setExpand` stores
 * the inverted flag and turns the arrow; the button passes that stored flag to the weakly held
 * delegate. Both reuse and refilling remove the earlier views first, so views do not pile up in
 * the content view.
 */
#include "app/Shop/HomeGoodsHeaderCell3.h"

#include <numbers>

#include "app/Shop/HomeGoodsHeaderCell3Delegate.h"
#include "app/Shop/ShopPromotionTagRows.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Control;
using ui::Rect;

HomeGoodsHeaderCell3::HomeGoodsHeaderCell3(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect{0, 0, ui::Screen::mainScreen().bounds().width(), 44});
    setBackgroundColor(ui::Color::clearColor());
    initViews();
}

HomeGoodsHeaderCell3::~HomeGoodsHeaderCell3() {
    // Unregisters this cell from the button, whose tap closure captures `this`.
    if (auto* button = dynamic_cast<ui::Button*>(contentView().viewWithTag(kButtonTag))) {
        button->removeTarget(this);
    }
}

void HomeGoodsHeaderCell3::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // Builds the fixed views for a cell that comes from an interface file, as the constructor does
    // for a cell made in code.
    initViews();
}

void HomeGoodsHeaderCell3::initViews() {
    const double width = ui::Screen::mainScreen().bounds().width();
    // The arrow ends 14 points from the right edge: width − 29 + 15.
    auto arrow = ui::ImageView::create(Rect{width - 29, 18, 15, 7});
    arrow->tag = kArrowTag;
    arrow->setImage(ui::Image::imageNamed("b2carrow_down"));
    contentView().addSubview(arrow);

    // For a width of 375, the button covers x 320–375, which lies over the arrow at 346–361.
    auto button = ui::Button::create(ui::Button::ButtonType::Custom, Rect{width - 55, 0, 55, 44});
    button->tag = kButtonTag;
    button->setBackgroundColor(ui::Color::clearColor());
    button->accessibilityLabel = "展开活动";
    button->addTarget(this, "btnClick:event:", Control::TouchUpInside,
                      [this](Control& sender, const ui::TouchEvent& event) {
                          btnClick(static_cast<ui::Button&>(sender), event);
                      });
    contentView().addSubview(button);

    // The right-aligned count ends 13 points left of the arrow: with the arrow at 346, the label
    // spans 263–333.
    auto count = ui::Label::create(Rect{arrow->frame().origin.x - 83, 12, 70, 20});
    count->tag = kCountTag;
    count->textAlignment = ui::TextAlignment::Right;
    count->font = ui::Font::systemFontOfSize(13);
    count->textColor = ui::Color::darkGrayColor();
    contentView().addSubview(count);
}

void HomeGoodsHeaderCell3::prepareForReuse() {
    TableViewCell::prepareForReuse();
    if (auto* button = dynamic_cast<ui::Button*>(contentView().viewWithTag(kButtonTag))) {
        button->removeTarget(this);
    }
    // The subview list is copied first, so removing views does not change the list being walked.
    const auto subviews = contentView().subviews();
    for (const auto& subview : subviews) {
        // Every subview goes, tag rows included, and then `initViews` rebuilds only the fixed
        // views.
        subview->removeFromSuperview();
    }
    initViews();
}

void HomeGoodsHeaderCell3::setDataArray(nlohmann::json tags) {
    // Rows of an earlier list go first, so a cell filled again without reuse lists each tag once.
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        for (long tag : {ShopPromotionTagRows::kBadgeTag, ShopPromotionTagRows::kWordsTag}) {
            if (auto* view = contentView().viewWithTag(tag + static_cast<long>(i))) {
                view->removeFromSuperview();
            }
        }
    }
    // Input that is not an array becomes an empty list, so the count shows 0 and no rows are
    // added.
    dataArray_ = tags.is_array() ? std::move(tags) : nlohmann::json::array();
    if (auto* count = dynamic_cast<ui::Label*>(contentView().viewWithTag(kCountTag))) {
        count->setText("共" + std::to_string(dataArray_.size()) + "个活动");
    }
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        ShopPromotionTagRows::addRow(contentView(), i, dataArray_[i]);
    }
}

void HomeGoodsHeaderCell3::setExpand(bool value) {
    // `setExpand(true)` stores false and turns the arrow by π; `setExpand(false)` stores true and
    // resets the arrow.
    expand_ = !value;
    if (auto* arrow = contentView().viewWithTag(kArrowTag)) {
        arrow->setTransform(expand_ ? ui::AffineTransform::identity()
                                    : ui::AffineTransform::makeRotation(std::numbers::pi));
    }
}

void HomeGoodsHeaderCell3::btnClick(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        // Nothing happens once the delegate is gone.
        target->homeGoodsHeaderCell3BtnClick(sender, event, expand_);
    }
}

}  // namespace vomo
