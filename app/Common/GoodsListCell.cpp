/*
 * Shows up to two goods side by side in a table row, built once in code from views that are found
 * again by tag. `initViews` creates, for each of the two places, a hidden button holding a
 * picture, name, type badge, price and add-to-cart button. `setDataArray` stores the goods, fills
 * the places that have one and hides the rest. Taps on a place or its add button reach a weakly
 * held delegate only when the tapped index has goods. Place i uses base tag + i for each of its
 * views, and the tap handlers recover i by subtracting the base.
 */
#include "app/Common/GoodsListCell.h"

#include <cstdio>

#include "app/Common/GoodsListCellDelegate.h"
#include "app/Common/GoodsPicture.h"
#include "app/Network/AppConfig.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

constexpr long kPlaces = 2;

// Two places share the screen width less 30 points of margins and gap; on a 375-point screen each
// is 172.5 wide.
double placeWidth() {
    return (ui::Screen::mainScreen().bounds().width() - 30) / 2;
}

Rect goodsNameFrame(double a) {
    return Rect{10, a, a - 20, 35};
}

// Log text for the goods array, each item shown by its SKU number, else its product id; an empty
// array gives "()".
std::string describeGoods(const std::vector<GoodsModel>& goods) {
    std::string out = "(";
    for (std::size_t i = 0; i < goods.size(); ++i) {
        out += (i == 0 ? "\n    " : ",\n    ");
        out += "<GoodsModel: " + goods[i].commoSkuNo.value_or(goods[i].productId.value_or("")) + ">";
    }
    return out + (goods.empty() ? ")" : "\n)");
}

}  // namespace

GoodsListCell::GoodsListCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    initViews();
}

// The buttons' actions capture `this`, so they are detached here before the cell goes.
GoodsListCell::~GoodsListCell() {
    for (long i = 0; i < kPlaces; ++i) {
        for (long tag : {kPlaceTag + i, kAddToCartTag + i}) {
            if (auto* button = dynamic_cast<ui::Button*>(contentView().viewWithTag(tag))) {
                button->removeTarget(this);
            }
        }
    }
}

void GoodsListCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    initViews();
}

// Runs from both the constructor and awakeFromNib; `built_` keeps the views from being added
// twice.
void GoodsListCell::initViews() {
    if (built_) {
        return;
    }
    built_ = true;
    const double width = ui::Screen::mainScreen().bounds().width();
    const double a = placeWidth();
    setFrame(Rect{0, 0, width, a + 70});
    selectionStyle = SelectionStyle::None;
    for (long i = 0; i < kPlaces; ++i) {
        auto top = ui::View::create(Rect{0, 0, width, 0.5});
        top->tag = kTopLineTag + i;
        top->setBackgroundColor(Color::colorWithWhite(0.85));
        contentView().addSubview(top);

        // Place 0 starts at x 10 and place 1 at a + 20, leaving a 10-point gap; with a = 172.5 the
        // second place ends at 365.
        auto place =
            ui::Button::create(ui::Button::ButtonType::Custom, Rect{i == 0 ? 10 : a + 20, 10, a, a + 60});
        place->tag = kPlaceTag + i;
        place->setBackgroundColor(Color::whiteColor());
        place->setHidden(true);
        place->addTarget(this, "btnClick:", Control::TouchUpInside,
                         [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
        contentView().addSubview(place);

        auto picture = ui::ImageView::create(Rect{10, 10, a - 20, a - 20});
        picture->tag = kPictureTag + i;
        place->addSubview(picture);

        auto name = ui::Label::create(goodsNameFrame(a));
        name->tag = kNameTag + i;
        name->numberOfLines = 2;
        name->font = ui::Font::systemFontOfSize(12);
        name->textColor = Color::darkGrayColor();
        name->textAlignment = ui::TextAlignment::Left;
        name->lineBreakMode = ui::LineBreakMode::TruncatingTail;
        place->addSubview(name);

        // The badge sits over the start of the name line, and `fillPlace` pads the name with
        // spaces to clear it.
        auto typeName = ui::Label::create(Rect{10, a, 30, 14});
        typeName->tag = kTypeNameTag + i;
        typeName->font = ui::Font::systemFontOfSize(11);
        typeName->textColor = Color::whiteColor();
        typeName->textAlignment = ui::TextAlignment::Center;
        typeName->setBackgroundColor(Color::redColor());
        typeName->layer().cornerRadius = 4;
        typeName->layer().borderWidth = 1;
        typeName->layer().borderColor = Color::redColor();
        typeName->setHidden(true);
        place->addSubview(typeName);

        auto price = ui::Label::create(Rect{10, a + 33, a - 20, 15});
        price->tag = kPriceTag + i;
        price->font = ui::Font::systemFontOfSize(17);
        price->textColor = Color::redColor();
        place->addSubview(price);

        auto add = ui::Button::create(ui::Button::ButtonType::Custom, Rect{a - 35, a + 28, 24, 24});
        add->tag = kAddToCartTag + i;
        add->setBackgroundImage(ui::Image::imageNamed("加入购物车"), Control::Normal);
        add->accessibilityLabel = "加入购物车";
        add->setHidden(true);
        add->addTarget(this, "addToCartBtnClick:", Control::TouchUpInside,
                       [this](Control& sender) { addToCartBtnClick(static_cast<ui::Button&>(sender)); });
        place->addSubview(add);

        if (i == 0) {
            // Drawn between the two places, 30 points below the top.
            auto line = ui::View::create(Rect{a + 15, 30, 0.5, a});
            line->tag = kVerticalLineTag;
            line->setBackgroundColor(Color::colorWithWhite(0.85));
            contentView().addSubview(line);
        }
    }
}

void GoodsListCell::setDataArray(std::vector<GoodsModel> goods) {
    dataArray_ = std::move(goods);
    for (long i = 0; i < kPlaces; ++i) {
        // A place beyond the goods count is hidden, so a reused cell given one item shows no stale
        // second item.
        if (i < static_cast<long>(dataArray_.size())) {
            fillPlace(i, dataArray_[static_cast<std::size_t>(i)]);
        } else if (auto* place = contentView().viewWithTag(kPlaceTag + i)) {
            place->setHidden(true);
        }
    }
    // `hasLine` is read on each call, so it must be set before `setDataArray` to take effect.
    for (long tag : {kTopLineTag, kTopLineTag + 1, kVerticalLineTag}) {
        if (auto* line = contentView().viewWithTag(tag)) {
            line->setHidden(!hasLine);
        }
    }
}

void GoodsListCell::fillPlace(long i, const GoodsModel& goods) {
    auto* place = contentView().viewWithTag(kPlaceTag + i);
    if (place == nullptr) {
        return;
    }
    place->setHidden(false);
    auto* typeName = dynamic_cast<ui::Label*>(place->viewWithTag(kTypeNameTag + i));
    auto* name = dynamic_cast<ui::Label*>(place->viewWithTag(kNameTag + i));
    auto* price = dynamic_cast<ui::Label*>(place->viewWithTag(kPriceTag + i));
    auto* picture = dynamic_cast<ui::ImageView*>(place->viewWithTag(kPictureTag + i));
    auto* add = dynamic_cast<ui::Button*>(place->viewWithTag(kAddToCartTag + i));

    const std::string goodsName = goods.commoName ? *goods.commoName : goods.productName.value_or("");
    // The frame is reset each time because `sizeToFit` below changes it and the cell is reused.
    name->setFrame(goodsNameFrame(placeWidth()));
    if (!foundation::textForKey(goods.tag, "type").empty()) {
        typeName->setText(foundation::textForKey(goods.tag, "typeName"));
        typeName->setHidden(false);
        name->setText("          " + goodsName);
        name->sizeToFit();
    } else {
        typeName->setHidden(true);
        name->setText(goodsName);
    }

    // Prefers `defaultPic`; with neither path an empty URL is passed.
    const auto& path = goods.defaultPic ? goods.defaultPic : goods.imgUrl;
    GoodsPicture::load(*picture, path ? AppConfig::imageUrl(*path) : std::string(),
                       [](const foundation::Error& error) {
                           foundation::logLine("商家cell 加载图片失败 :" + error.description);
                       });

    const auto& amount = goods.salePrice ? goods.salePrice : goods.price;
    if (amount) {
        char text[64];
        // From the double itself: through a float, amounts of a million and more lose their cents.
        std::snprintf(text, sizeof text, "¥%.2f元", *amount);
        price->setText(text);
    } else {
        price->setText("");
    }

    // A stock that reads below 1 gets the gray image, but the button stays visible and still sends
    // taps.
    const bool soldOut = foundation::integerValue(goods.stock.value_or("")) < 1;
    add->setBackgroundImage(ui::Image::imageNamed(soldOut ? "加入购物车_灰" : "加入购物车"), Control::Normal);
    add->setHidden(false);
}

void GoodsListCell::btnClick(ui::Button& sender) {
    auto target = delegate.lock();
    if (!target) {
        return;
    }
    foundation::logLine("GoodsListCell->btnClick->btn.tag :" + std::to_string(sender.tag));
    foundation::logLine("GoodsListCell->btnClick->_dataArray :" + describeGoods(dataArray_));
    // The index check skips a place left without goods by a shorter array; the delegate receives
    // the button and reads its tag itself.
    const long index = sender.tag - kPlaceTag;
    if (index >= 0 && index < static_cast<long>(dataArray_.size())) {
        target->goodsListCellBtnClick(sender);
    }
}

void GoodsListCell::addToCartBtnClick(ui::Button& sender) {
    auto target = delegate.lock();
    if (!target) {
        return;
    }
    const long index = sender.tag - kAddToCartTag;
    // Same bounds check as in btnClick, without the log lines.
    if (index >= 0 && index < static_cast<long>(dataArray_.size())) {
        target->goodsListCellAddToCartBtnClick(sender);
    }
}

}  // namespace vomo
