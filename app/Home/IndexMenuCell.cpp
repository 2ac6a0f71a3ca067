/*
 * Lays out a paged grid of menu items once, in the constructor: four columns and two rows per
 * page, with the first eight items on the first page view and the rest on a second page view to
 * its right. Each item view carries a tag derived from its index, and its tap handler turns that
 * tag back into the item and passes the item to the weakly held delegate.
 */
#include "app/Home/IndexMenuCell.h"

#include <algorithm>

#include "app/Common/FloorPicture.h"
#include "app/Home/IndexMenuDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

namespace ui = platform::ui;

namespace {

constexpr const char* kNotOpenImage = "敬请期待灰";
constexpr const char* kMenuPlaceholderImage = "缓冲图片3";
constexpr double kItemHeight = 80;
constexpr double kIconSize = 48;

}  // namespace

double IndexMenuCell::gridHeight(std::size_t count) {
    // Up to four items fit in one row, 92 high; five or more take two rows, 180 high.
    return count < 5 ? 92 : 180;
}

IndexMenuCell::IndexMenuCell(Style style, std::string reuseIdentifier,
                             std::vector<std::shared_ptr<FloorCellData>> menuArray)
    : TableViewCell(style, std::move(reuseIdentifier)), floorCellDataArray(std::move(menuArray)) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const std::size_t count = floorCellDataArray.size();
    const double height = gridHeight(count);
    setFrame(ui::Rect(0, 0, width, height));
    contentView().setFrame(bounds());

    backView1 = ui::View::create(ui::Rect(0, 0, width, height));
    backView2 = ui::View::create(ui::Rect(width, 0, width, height));
    scrollView = ui::ScrollView::create(ui::Rect(0, 0, width, height));
    // The scroll view becomes two pages wide only past eight items, so the second page can be
    // reached only then.
    scrollView->setContentSize(ui::Size{count > 8 ? 2 * width : width, height});
    scrollView->pagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->addSubview(backView1);
    scrollView->addSubview(backView2);
    addSubview(scrollView);

    const double itemWidth = width / 4;
    for (std::size_t k = 0; k < std::min(count, kMaxItems); ++k) {
        const auto& item = floorCellDataArray[k];
        const double column = static_cast<double>(k % 4);
        // Item 9, for example, goes to column 1 of the first row and, being past the eighth item,
        // onto the second page view.
        const double rowY = k % 8 < 4 ? 0 : kItemHeight;
        auto itemView = ui::View::create(ui::Rect(column * itemWidth, rowY, itemWidth, kItemHeight));
        itemView->tag = kFirstItemTag + static_cast<long>(k);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        // The handler captures this, so it first checks that alive_ still has an owner and
        // otherwise ignores the tap.
        tap->addTarget([weak = std::weak_ptr<bool>(alive_), this](ui::GestureRecognizer& recognizer) {
            if (weak.lock()) {
                OnTapBtnView(recognizer);
            }
        });
        itemView->addGestureRecognizer(tap);

        // An item in state "2" uses the not-open picture as its placeholder and gets that picture
        // laid over the loaded icon.
        const bool notOpen = item && item->state == "2";
        // The first four items sit 20 down; every later item sits 12 down.
        const double top = k < 4 ? 20 : 12;
        auto icon = ui::ImageView::create(ui::Rect(itemWidth / 2 - kIconSize / 2, top, kIconSize, kIconSize));
        FloorPicture::load(icon, item ? item->imgUrl : std::nullopt,
                           notOpen ? kNotOpenImage : kMenuPlaceholderImage);
        itemView->addSubview(icon);
        if (notOpen) {
            auto cover = ui::ImageView::create(icon->frame());
            cover->setImage(ui::Image::imageNamed(kNotOpenImage));
            itemView->addSubview(cover);
        }
        auto name = ui::Label::create(ui::Rect(0, top + kIconSize, itemWidth, 20));
        name->font = ui::Font::systemFontOfSize(12);
        name->textAlignment = ui::TextAlignment::Center;
        name->setText(item && item->title ? *item->title : std::string());
        itemView->addSubview(name);

        (k < 8 ? backView1 : backView2)->addSubview(itemView);
    }
}

void IndexMenuCell::OnTapBtnView(ui::GestureRecognizer& recognizer) {
    if (recognizer.view() == nullptr) {
        return;
    }
    const long k = recognizer.view()->tag - kFirstItemTag;
    // The tag gives back the item index; a view whose tag maps outside the item list is ignored.
    if (k < 0 || k >= static_cast<long>(floorCellDataArray.size())) {
        return;
    }
    if (auto target = delegate.lock()) {
        target->indexMenuDidSelectedAtIndex(floorCellDataArray[static_cast<std::size_t>(k)]);
    }
}

}  // namespace vomo
