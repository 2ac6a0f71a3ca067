/*
 * Builds a table row of kSlots goods slots side by side. The constructor makes every slot's views
 * once, tagging each with its kind's base tag plus the slot index and keeping them in slots_ in
 * index order. setDataArray then fills the first slots with goods and clears the rest, so a reused
 * cell never shows stale goods in an unused slot. Taps on a slot's goods and add-to-cart buttons
 * go to goodsTapped and addToCartTapped with the touch event; the destructor removes those
 * targets.
 */
#include "app/Promotion/LimitGoodsRowCell.h"

#include <algorithm>
#include <utility>

#include "app/Common/GoodsPicture.h"
#include "app/Common/LPLabel.h"
#include "app/Models/Utils.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

// Top margin of every slot; it is added to the row height in the constructor.
constexpr double kRowTop = 3;
// Gap between neighbouring slots.
constexpr double kSlotSpacing = 1.5;
constexpr double kSlotFontSize = 13;
constexpr double kSlotPriceFontSize = 18;
constexpr double kSlotSmallPriceFontSize = 12;
// The limit box is this much wider than its measured text.
constexpr double kLimitFrameExtra = 10;

Color limitWordsColor() {
    return Color::colorWithRed(1, 0.3422, 0.5689);
}

Color limitPriceColor() {
    return Color::colorWithRed(1, 0.28, 0.1067);
}

// One left-aligned line, cut at the tail when too long.
std::shared_ptr<ui::Label> limitSlotLabel(const Rect& frame, double fontSize, const Color& color) {
    auto label = ui::Label::create(frame);
    label->font = ui::Font::systemFontOfSize(fontSize);
    label->textColor = color;
    label->numberOfLines = 1;
    label->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    label->textAlignment = ui::TextAlignment::Left;
    return label;
}

}  // namespace

Rect LimitGoodsRowCell::Geometry::goodsFrame(long slot) const {
    // Example: with a left of 10 and a slotWidth of 100, slot 2 starts at 10 + 2 × 101.5 = 213.
    return Rect{left + static_cast<double>(slot) * (slotWidth + kSlotSpacing), kRowTop, slotWidth,
                buttonHeight};
}

LimitGoodsRowCell::LimitGoodsRowCell(std::string reuseIdentifier, const Geometry& geometry)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)), geometry_(geometry) {
    const double width = foundation::Screen::main().width;
    // The row fits the taller of background and button plus the top margin: a background of 200
    // and a button of 180 give 203.
    setFrame(Rect{0, 0, width, kRowTop + std::max(geometry_.backgroundHeight, geometry_.buttonHeight)});
    contentView().setFrame(bounds());
    setBackgroundColor(Color::clearColor());
    // Slots are built in index order, so slots_[i] carries the tags ending in i.
    for (long slot = 0; slot < kSlots; ++slot) {
        buildSlot(slot);
    }
}

LimitGoodsRowCell::~LimitGoodsRowCell() {
    // Targets were registered with this cell as the target, so they are removed by the same key.
    for (auto& slot : slots_) {
        slot.goods->removeTarget(this);
        slot.addToCart->removeTarget(this);
    }
}

void LimitGoodsRowCell::buildSlot(long index) {
    const double w = geometry_.slotWidth;
    const Rect goodsFrame = geometry_.goodsFrame(index);
    Slot s;

    // The background shares the goods frame's position and width but has its own height. It is
    // added first, so it lies behind the goods button.
    Rect backgroundFrame = goodsFrame;
    backgroundFrame.size.height = geometry_.backgroundHeight;
    s.background = ui::View::create(backgroundFrame);
    s.background->setBackgroundColor(Color::clearColor());
    contentView().addSubview(s.background);

    s.goods = ui::Button::create(ui::Button::ButtonType::Custom, goodsFrame);
    // The index offset lets a handler learn the slot from the sender's tag alone.
    s.goods->tag = kGoodsTag + index;
    s.goods->setBackgroundColor(Color::whiteColor());
    // Stays hidden until fillSlot shows it, so empty slots show only the clear background.
    s.goods->setHidden(true);
    s.goods->addTarget(this, "btnClick:event:", Control::TouchUpInside,
                       [this](Control& sender, const ui::TouchEvent& event) {
                           goodsTapped(static_cast<ui::Button&>(sender), event);
                       });
    contentView().addSubview(s.goods);

    s.picture = ui::ImageView::create(Rect{0, 0, w, w});
    s.picture->tag = kPictureTag + index;
    s.picture->contentMode = ui::View::ContentMode::ScaleAspectFit;
    s.goods->addSubview(s.picture);

    // The strip lies under the name: its own text is clear, it only darkens the picture's edge.
    s.strip = limitSlotLabel(Rect{0, w - 13, w, 20}, kSlotFontSize, Color::clearColor());
    s.strip->tag = kStripTag + index;
    s.strip->setBackgroundColor(Color::darkGrayColor().colorWithAlphaComponent(0.85));
    s.strip->setHidden(true);
    s.goods->addSubview(s.strip);

    s.name = limitSlotLabel(Rect{0, w - 10, w, 14}, kSlotFontSize, Color::whiteColor());
    s.name->tag = kNameTag + index;
    s.name->setBackgroundColor(Color::clearColor());
    s.goods->addSubview(s.name);

    s.limitFrame = ui::ImageView::create(Rect{6, w + 11, w - 12, 18});
    s.limitFrame->tag = kLimitFrameTag + index;
    s.limitFrame->setImage(ui::Image::imageNamed("限购外框3"));
    s.limitFrame->setHidden(true);
    s.goods->addSubview(s.limitFrame);

    s.limit = limitSlotLabel(Rect{8, w + 12, w - 15, 20}, kSlotFontSize, limitWordsColor());
    s.limit->tag = kLimitTag + index;
    s.limit->setBackgroundColor(Color::clearColor());
    s.goods->addSubview(s.limit);

    s.marketPrice = LPLabel::create(Rect{6, w + 32, w - 12, 20});
    s.marketPrice->tag = kMarketPriceTag + index;
    s.marketPrice->font = ui::Font::systemFontOfSize(kSlotFontSize);
    s.marketPrice->textColor = Color::lightGrayColor();
    s.marketPrice->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    s.marketPrice->setStrikeThroughColor(Color::lightGrayColor());
    s.goods->addSubview(s.marketPrice);

    s.price = limitSlotLabel(Rect{6, w + 52, w - 12, 20}, kSlotPriceFontSize, limitPriceColor());
    s.price->tag = kPriceTag + index;
    s.goods->addSubview(s.price);

    // The add-to-cart button sits at the bottom right inside the goods button.
    s.addToCart = ui::Button::create(ui::Button::ButtonType::Custom, Rect{w - 28, w + 49, 23, 23});
    s.addToCart->tag = kAddToCartTag + index;
    s.addToCart->setBackgroundColor(Color::clearColor());
    s.addToCart->setBackgroundImage(ui::Image::imageNamed("ic_add_normal"), Control::Normal);
    s.addToCart->setTitleColor(Color::redColor(), Control::Normal);
    s.addToCart->setHidden(true);
    s.addToCart->addTarget(this, "addToCartBtnClick:event:", Control::TouchUpInside,
                           [this](Control& sender, const ui::TouchEvent& event) {
                               addToCartTapped(static_cast<ui::Button&>(sender), event);
                           });
    s.goods->addSubview(s.addToCart);

    slots_.push_back(std::move(s));
}

void LimitGoodsRowCell::setDataArray(std::vector<GoodsModel> goods) {
    dataArray_ = std::move(goods);
    // Slots past the goods are cleared; goods past the last slot are not shown.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (i < dataArray_.size()) {
            fillSlot(slots_[i], dataArray_[i]);
        } else {
            clearSlot(slots_[i]);
        }
    }
}

void LimitGoodsRowCell::clearSlot(Slot& s) {
    s.goods->setHidden(true);
    s.goods->accessibilityLabel.clear();
    s.strip->setHidden(true);
    s.strip->setText("");
    s.name->setText("");
    s.limitFrame->setHidden(true);
    s.limit->setText("");
    s.marketPrice->setText("");
    s.price->setText("");
    s.addToCart->setHidden(true);
    s.addToCart->accessibilityLabel.clear();
}

void LimitGoodsRowCell::fillSlot(Slot& s, const GoodsModel& goods) {
    s.goods->setHidden(false);
    GoodsPicture::load(*s.picture, goods.imgUrl.value_or(""));

    const std::string productName = goods.productName.value_or("");
    // Both labels get the same padded name. The strip is hidden when the name is empty.
    s.name->setText("  " + productName);
    s.strip->setText("  " + productName);
    s.strip->setHidden(productName.empty());

    const std::string adword = goods.adword.value_or("");
    s.limit->setText(adword);
    // sizeToFit measures the adword; the box is 10 wider. When the text is wider than
    // kMaxLimitWidth, label and box are both capped at exactly kMaxLimitWidth.
    s.limit->sizeToFit();
    Rect limitFrame = s.limit->frame();
    Rect boxFrame = s.limitFrame->frame();
    boxFrame.size.width = limitFrame.size.width + kLimitFrameExtra;
    if (limitFrame.size.width > kMaxLimitWidth) {
        limitFrame.size.width = kMaxLimitWidth;
        boxFrame.size.width = kMaxLimitWidth;
    }
    s.limit->setFrame(limitFrame);
    s.limitFrame->setFrame(boxFrame);
    s.limit->setHidden(adword.empty());
    s.limitFrame->setHidden(adword.empty());

    // The struck-through market price appears only when it exists and the price is missing or
    // different.
    const bool differs = goods.marketPrice && (!goods.price || *goods.marketPrice != *goods.price);
    s.marketPrice->setText(differs ? "¥" + Utils::convertNumberToString(goods.marketPrice) : std::string());

    ui::AttributedString price("¥" + Utils::convertNumberToString(goods.price));
    const auto small = ui::Font::systemFontOfSize(kSlotSmallPriceFontSize);
    // The currency sign and the last two characters are set smaller. For "¥12.50", "¥" and "50"
    // shrink; a two-character text such as "¥5" shrinks only the sign.
    price.addFont(small, ui::TextRange{0, 1});
    if (price.length() >= 3) {
        price.addFont(small, ui::TextRange{price.length() - 2, 2});
    }
    s.price->setAttributedText(std::move(price));

    // A stock of at least 1 picks the enabled image; the button is shown either way.
    const bool inStock = foundation::integerValue(goods.stock.value_or("")) >= 1;
    s.addToCart->setBackgroundImage(ui::Image::imageNamed(inStock ? "添加normal" : "添加disable"),
                                    Control::Normal);
    s.addToCart->setHidden(false);
    // The slot shows pictures; these names tell the goods apart to assistive technology (and the driver).
    s.goods->accessibilityLabel = productName;
    s.addToCart->accessibilityLabel = productName + "加入购物车";
}

}  // namespace vomo
