/*
 * Lays an order's goods out as a sideways-scrolling strip filling a table row. setModelArray
 * stores the goods and calls configMyScrollView. That call drops the earlier item views and
 * builds, per goods, a picture, three labels and a clear button in a 60-point column. It then
 * sizes the content to the columns and makes the cell the scroll view's delegate. Button taps pass
 * to the delegate through btnClick, and scrollViewWillEndDragging moves a fling's resting offset
 * onto an item's start. itemViews_ records every item view so the next layout and the destructor
 * can detach them.
 */
#include "app/Order/GoodsHorizontalTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Common/GoodsPicture.h"
#include "app/Models/MoneyText.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Order/GoodsHorizontalTableViewCellDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Label;
using platform::ui::Rect;

namespace {

std::string withNumber(const char* format, double value) {
    // The first call only measures; the buffer gets one more byte for the terminator, which is cut
    // off after writing. A negative length yields an empty string.
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(text.size() - 1);
    return text;
}

/// The goods' picture path: its own picture, else the list picture, else the stored path.
std::string picturePath(const GoodsModel& goods) {
    // The first path that holds a value wins, even an empty one, which then shows the placeholder.
    for (const auto* path : {&goods.prodPic, &goods.picUrl, &goods.picPath}) {
        if (*path) {
            return **path;
        }
    }
    return {};
}

std::shared_ptr<Label> itemLabel(const Rect& frame, Color color) {
    auto label = Label::create(frame);
    label->font = platform::ui::Font::systemFontOfSize(12);
    label->textColor = color;
    label->lineBreakMode = platform::ui::LineBreakMode::TruncatingTail;
    return label;
}

}  // namespace

GoodsHorizontalTableViewCell::GoodsHorizontalTableViewCell()
    : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    // The strip is the whole row: its price line, centred in a label reaching 6 points past the row,
    // ends about 5 points above the row's bottom.
    mScrollView = platform::ui::ScrollView::create(Rect{0, 0, width, kHeight});
    mScrollView->autoresizingMask = View::FlexibleWidth;
    contentView().addSubview(mScrollView);
}

GoodsHorizontalTableViewCell::~GoodsHorizontalTableViewCell() {
    // configMyScrollView makes this cell the scroll view's delegate, so it is cleared before the
    // cell goes.
    mScrollView->setDelegate(nullptr);
    for (const auto& view : itemViews_) {
        if (auto* button = dynamic_cast<Button*>(view.get())) {
            button->removeTarget(this);
        }
    }
}

void GoodsHorizontalTableViewCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier, [](const std::string&) {
        return std::make_shared<GoodsHorizontalTableViewCell>();
    });
}

void GoodsHorizontalTableViewCell::setModelArray(std::vector<GoodsModel> goods) {
    modelArray_ = std::move(goods);
    configMyScrollView();
}

void GoodsHorizontalTableViewCell::configMyScrollView() {
    // A cell shown again for other goods must not keep the earlier goods under the new ones.
    for (const auto& view : itemViews_) {
        if (auto* button = dynamic_cast<Button*>(view.get())) {
            button->removeTarget(this);
        }
        view->removeFromSuperview();
    }
    // Each goods has five views here: picture, name, quantity, price and button.
    itemViews_.clear();
    for (std::size_t i = 0; i < modelArray_.size(); ++i) {
        const GoodsModel& goods = modelArray_[i];
        // Each column starts 10 points into its 60: item 0 at x 10, item 2 at x 130.
        const double x = kItemWidth * static_cast<double>(i) + 10;
        platform::foundation::logLine(withNumber("GoodsDetailTableViewCellrecommend->imageX :%f", x));

        auto image = platform::ui::ImageView::create(Rect{x, 10, 50, 50});
        const std::string path = picturePath(goods);
        if (path.empty()) {
            image->setImage(platform::ui::Image::imageNamed(GoodsPicture::kPlaceholder));
        } else {
            GoodsPicture::load(*image, AppConfig::imageUrl(path));
        }

        auto name = itemLabel(Rect{x, 60, 50, 40}, Color::darkGrayColor());
        name->textAlignment = platform::ui::TextAlignment::Center;
        name->numberOfLines = 2;
        name->setText(goods.prodName.value_or(""));
        auto quantity = itemLabel(Rect{x, 78, 50, 40}, Color::darkGrayColor());
        quantity->setText("数量 x " + Utils::convertNumberToString(goods.quantity));
        auto price = itemLabel(Rect{x, 96, 50, 40}, Color::orangeColor());
        // A goods without a price shows the amount for 0.
        price->setText(MoneyText::listAmount(goods.price.value_or(0)));

        // The clear button covers the picture and the text down to y 100; its tag is 400 plus the
        // index, e.g. 402 for the third goods.
        auto button = Button::create(Button::ButtonType::Custom, Rect{x, 10, 50, 90});
        button->setBackgroundColor(Color::clearColor());
        button->tag = kButtonTagBase + static_cast<long>(i);
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(&sender); });

        for (std::shared_ptr<View> view :
             {std::shared_ptr<View>(image), std::shared_ptr<View>(name), std::shared_ptr<View>(quantity),
              std::shared_ptr<View>(price), std::shared_ptr<View>(button)}) {
            mScrollView->addSubview(view);
            itemViews_.push_back(std::move(view));
        }
    }
    // The width is 60 per goods: the last item's views end at 60(n-1) + 10 + 50 = 60n, exactly the
    // content's edge. A height of 0 keeps scrolling sideways only.
    mScrollView->setContentSize(platform::ui::Size{kItemWidth * static_cast<double>(modelArray_.size()), 0});
    mScrollView->scrollEnabled = true;
    mScrollView->pagingEnabled = false;
    // The delegate is set again on every layout so the snapping in scrollViewWillEndDragging
    // applies.
    mScrollView->setDelegate(this);
    mScrollView->showsHorizontalScrollIndicator = false;
}

void GoodsHorizontalTableViewCell::btnClick(platform::ui::Responder* sender) {
    if (auto target = delegate.lock()) {
        target->scrollViewBtnClick(sender);
    }
}

void GoodsHorizontalTableViewCell::scrollViewWillEndDragging(platform::ui::ScrollView& scrollView,
                                                             platform::ui::Point velocity,
                                                             platform::ui::Point& targetContentOffset) {
    // Example: offset 130 and velocity 0.5 give (100 + 130) / 60 = 3.83, so item 4 and offset 240
    // when there are at least 5 goods; with 3 goods the clamp below gives item 2 and offset 120,
    // and a backward fling past the start gives item 0.
    double index = std::round((velocity.x * 200 + scrollView.contentOffset().x) / kItemWidth);
    platform::foundation::logLine(withNumber(
        "scrollViewWillEndDragging:withVelocity:targetContentOffset:->targetIndex before :%f", index));
    // The last item's start is as far as the strip goes; an empty strip rests at its start.
    const double last = modelArray_.empty() ? 0 : static_cast<double>(modelArray_.size() - 1);
    index = std::clamp(index, 0.0, last);
    platform::foundation::logLine(withNumber(
        "scrollViewWillEndDragging:withVelocity:targetContentOffset:->targetIndex after :%f", index));
    targetContentOffset.x = index * kItemWidth;
}

}  // namespace vomo
