/*
 * Builds two tappable slots per table row once, fills them from a list of floor items and reports
 * taps to a weakly held delegate. `initViews` creates the buttons with their icon, overlay and
 * label subviews and tags them; `setDataArray` finds them again by tag (the icons through
 * `icons_`) and shows or hides each slot; `btnClick` turns a button's tag back into a slot index
 * and forwards that item. `hasLine` must be set before `setDataArray`, because the overlay is
 * decided only while filling.
 */
#include "app/Home/LifeServiceCell.h"

#include "app/Common/FloorPicture.h"
#include "app/Home/LifeServiceCellDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

// Loop bound for building, filling and the destructor; it matches the two entries of `icons_`.
constexpr long kLifeServiceSlots = 2;

// Two slots with 10-point margins left, between and right: on a 375-point screen, (375 - 30) / 2 =
// 172.5.
double lifeServiceSlotWidth() {
    return (ui::Screen::mainScreen().bounds().width() - 30) / 2;
}

// Shared look of the title and line labels: dark gray, left aligned, cut at the tail when too
// long.
std::shared_ptr<ui::Label> lifeServiceLabel(Rect frame, double fontSize, long lines) {
    auto label = ui::Label::create(frame);
    label->font = ui::Font::systemFontOfSize(fontSize);
    label->textColor = Color::darkGrayColor();
    label->numberOfLines = lines;
    label->textAlignment = ui::TextAlignment::Left;
    label->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    return label;
}

}  // namespace

LifeServiceCell::LifeServiceCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    initViews();
}

// Each button's action lambda captures `this`, so the targets are removed before the cell goes; a
// tag not found, or a view that is not a button, is skipped.
LifeServiceCell::~LifeServiceCell() {
    for (long i = 0; i < kLifeServiceSlots; ++i) {
        if (auto* button = dynamic_cast<ui::Button*>(contentView().viewWithTag(kButtonTag + i))) {
            button->removeTarget(this);
        }
    }
}

// `initViews` is guarded by `built_`, so a cell that passes through both the constructor and this
// call gets its subviews only once.
void LifeServiceCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    initViews();
}

void LifeServiceCell::initViews() {
    if (built_) {
        return;
    }
    built_ = true;
    const double w = lifeServiceSlotWidth();
    setFrame(Rect{0, 0, ui::Screen::mainScreen().bounds().width(), 80});
    for (long i = 0; i < kLifeServiceSlots; ++i) {
        // Slot i starts at x = 10 + i * (w + 10): with w = 172.5, the slots start at 10 and 192.5.
        auto button = ui::Button::create(ui::Button::ButtonType::Custom,
                                         Rect{10 + static_cast<double>(i) * (w + 10), 10, w, 80});
        button->tag = kButtonTag + i;
        // Hidden until `setDataArray` gives the slot an item.
        button->setHidden(true);
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
        contentView().addSubview(button);

        auto icon = ui::ImageView::create(Rect{10, 10, 48, 48});
        icon->tag = kIconTag + i;
        button->addSubview(icon);
        icons_[static_cast<std::size_t>(i)] = icon;

        // Placed at the icon's origin with its 48-point size, so it covers the icon exactly.
        auto overlay = ui::ImageView::create(Rect{0, 0, 48, 48});
        overlay->tag = kOverlayTag + i;
        overlay->setImage(ui::Image::imageNamed("敬请期待灰"));
        overlay->setHidden(true);
        icon->addSubview(overlay);

        // Text starts at x 68, right of the 48-point icon at x 10 plus a 10-point gap; the title
        // may wrap to any number of lines, the line below it to two.
        auto title = lifeServiceLabel(Rect{68, 0, w - 58, 35}, 14, 0);
        title->tag = kTitleTag + i;
        button->addSubview(title);

        auto word = lifeServiceLabel(Rect{68, 25, w - 58, 35}, 12, 2);
        word->tag = kWordTag + i;
        button->addSubview(word);
    }
}

void LifeServiceCell::setDataArray(std::vector<std::shared_ptr<FloorCellData>> items) {
    dataArray_ = std::move(items);
    // Slot i shows item i; items past the second stay in `dataArray_` but never show, and a
    // missing or null item hides its slot.
    for (long i = 0; i < kLifeServiceSlots; ++i) {
        auto* button = contentView().viewWithTag(kButtonTag + i);
        if (button == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        const auto* item = index < dataArray_.size() ? dataArray_[index].get() : nullptr;
        if (item == nullptr) {
            button->setHidden(true);
            continue;
        }
        button->setHidden(false);
        const auto& icon = icons_[index];
        if (auto* overlay = icon->viewWithTag(kOverlayTag + i)) {
            // Decided afresh on every fill, so a reused slot never keeps an overlay from an
            // earlier item.
            overlay->setHidden(!(hasLine && item->state == "2"));
        }
        // The icon shows the named placeholder image until the item's picture is loaded.
        FloorPicture::load(icon, item->imgUrl, "缓冲图片3");
        if (auto* title = dynamic_cast<ui::Label*>(button->viewWithTag(kTitleTag + i))) {
            title->setText(item->title.value_or(""));
        }
        if (auto* word = dynamic_cast<ui::Label*>(button->viewWithTag(kWordTag + i))) {
            word->setText(item->word.value_or(""));
        }
        // Named for its channel, so a reader of the screen can tell the slots apart.
        static_cast<ui::Button*>(button)->accessibilityLabel = item->title.value_or("");
    }
}

void LifeServiceCell::btnClick(ui::Button& sender) {
    // The delegate is weak; once it is gone, taps do nothing.
    auto target = delegate.lock();
    if (!target) {
        return;
    }
    // Tags 3000 and 3001 give slots 0 and 1; the range check also covers a tap on a slot whose
    // item list has since shrunk.
    const long index = sender.tag - kButtonTag;
    if (index >= 0 && index < static_cast<long>(dataArray_.size())) {
        const auto item = dataArray_[static_cast<std::size_t>(index)];
        target->lifeServiceCellBtnClick(item);
    }
}

}  // namespace vomo
