/*
 * Builds the flash-sale floor's views once, in initViews, and refills them by tag in setDataArray.
 * The SeckillCountdown member calls showTime with the seconds left on each tick and timeOut at the
 * end, and timeOut passes the end to the weakly held delegate. Every tap on the block or a tile
 * goes through btnClick, which turns the button's tag into an item index. setDataArray stops any
 * running countdown before it may start item 0's, and it blanks the tiles that have no item.
 */
#include "app/Home/IndexSeckillBlockCell.h"

#include "app/Common/FloorPicture.h"
#include "app/Home/IndexSeckillBlockDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::Rect;

namespace {

// Tile tags 2001 to 2003 follow the block's 2000, so tag minus kBlockTag is the item index (block
// 0, tiles 1 to 3). Tile pictures are 5000 plus the same index, which setDataArray relies on.
constexpr long kFirstTileTag = 2001;
constexpr long kFirstTilePictureTag = 5001;
constexpr long kTileCount = 3;

Color grey247() {
    return Color::colorWithRed(247 / 255.0, 247 / 255.0, 247 / 255.0);
}

Color grey85() {
    return Color::colorWithRed(1 / 3.0, 1 / 3.0, 1 / 3.0);
}

std::shared_ptr<ui::View> line(const Rect& frame) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(grey247());
    return view;
}

// The field shows "00" until the countdown's first tick calls showTime.
std::shared_ptr<ui::Label> numberLabel(const Rect& frame, long tag) {
    auto label = ui::Label::create(frame);
    label->tag = tag;
    label->textColor = Color::whiteColor();
    label->setBackgroundColor(grey85());
    label->font = ui::Font::systemFontOfSize(11);
    label->textAlignment = ui::TextAlignment::Center;
    label->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    label->setText("00");
    label->layer().cornerRadius = 3;
    label->layer().borderWidth = 1;
    label->layer().borderColor = grey85();
    label->setClipsToBounds(true);
    return label;
}

std::shared_ptr<ui::Label> colon(const Rect& frame, long tag) {
    auto label = ui::Label::create(frame);
    label->tag = tag;
    label->setText(":");
    label->font = ui::Font::boldSystemFontOfSize(12);
    label->textColor = grey85();
    label->textAlignment = ui::TextAlignment::Center;
    return label;
}

// Indexed by item: 0 → "秒杀活动1", 1 → "秒杀活动2", anything else, including tile 3, → "秒杀活动3".
const char* placeholderFor(std::size_t k) {
    switch (k) {
        case 0:
            return "秒杀活动1";
        case 1:
            return "秒杀活动2";
        default:
            return "秒杀活动3";
    }
}

}  // namespace

IndexSeckillBlockCell::IndexSeckillBlockCell(Style style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      countdown([this](long long seconds) { showTime(seconds); }, [this] { timeOut(); }) {
    initViews();
}

IndexSeckillBlockCell::~IndexSeckillBlockCell() {
    countdown.stop();
    // The inclusive bound covers tags 2000 to 2003, the block and all three tiles.
    for (long tag = kBlockTag; tag <= kBlockTag + kTileCount; ++tag) {
        if (auto* button = dynamic_cast<ui::Button*>(contentView().viewWithTag(tag))) {
            button->removeTarget(this);
        }
    }
}

void IndexSeckillBlockCell::initViews() {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // On a 375-point screen the block is 0.41 × 375 / 0.95 ≈ 161.84 high and each tile 0.59 × 375
    // / 2.74 ≈ 80.75. Two tiles plus the 1.5 gap make 163 points; the row itself is the block plus
    // 3, ≈ 164.84.
    const double blockHeight = 0.41 * width / 0.95;
    const double tileHeight = 0.59 * width / 2.74;
    setFrame(Rect(0, 0, width, blockHeight + 3));
    contentView().setFrame(bounds());
    setBackgroundColor(Color::whiteColor());
    auto connect = [this](const std::shared_ptr<ui::Button>& button) {
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<ui::Button&>(sender)); });
    };

    // The block is 0.41 of the width less 1.5 (152.25 on 375), and its 1.5-wide line fills x
    // 152.25 to 153.75, where the tiles begin.
    auto block =
        ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 0, 0.41 * width - 1.5, blockHeight + 3));
    block->tag = kBlockTag;
    connect(block);
    block->addSubview(line(Rect(0.41 * width - 1.5, 0, 1.5, blockHeight)));
    auto title = ui::Label::create(Rect(0.043 * width, 6, 0.32 * width, 21));
    title->tag = kTitleTag;
    title->font = ui::Font::systemFontOfSize(15);
    title->textColor = Color::orangeColor();
    title->textAlignment = ui::TextAlignment::Left;
    title->numberOfLines = 0;
    title->lineBreakMode = ui::LineBreakMode::TruncatingTail;
    title->setBackgroundColor(Color::clearColor());
    title->setText("秒杀活动");
    block->addSubview(title);
    // The countdown starts at y 21, the same height as the title's lower position. setDataArray
    // lifts the title to 6 when the countdown shows, and puts it back at 21 when there is none.
    auto timeView = ui::View::create(Rect(0.043 * width, 21, 0.32 * width, 28));
    timeView->tag = kCountdownTag;
    timeView->setBackgroundColor(Color::clearColor());
    hourLabel = numberLabel(Rect(0, 7, 20, 18), 5101);
    minLabel = numberLabel(Rect(36, 7, 20, 18), 5102);
    secLabel = numberLabel(Rect(72, 7, 20, 18), 5103);
    timeView->addSubview(hourLabel);
    timeView->addSubview(colon(Rect(24, 8, 10, 20), 5052));
    timeView->addSubview(minLabel);
    timeView->addSubview(colon(Rect(60, 8, 10, 20), 5053));
    timeView->addSubview(secLabel);
    block->addSubview(timeView);
    // The block picture fills the block from y 50 to its bottom.
    auto picture = ui::ImageView::create(Rect(0.043 * width, 50, 0.32 * width, blockHeight - 50));
    picture->tag = kBlockPictureTag;
    block->addSubview(picture);
    contentView().addSubview(block);

    // Tile 0 spans the whole upper right. Tiles 1 and 2 share the lower half, 0.295 of the width
    // each, below a 1.5 gap. Tile 1 is 1.5 narrower, and tile 2 draws its own 1.5 divider at its
    // left edge.
    const Rect tiles[] = {Rect(0.41 * width, 0, 0.59 * width, tileHeight),
                          Rect(0.41 * width, tileHeight + 1.5, 0.295 * width - 1.5, tileHeight),
                          Rect(0.41 * width + 0.295 * width, tileHeight + 1.5, 0.295 * width, tileHeight)};
    const Rect pictures[] = {Rect(0, 0, 0.59 * width, tileHeight),
                             Rect(0, 0, 0.295 * width - 1.5, tileHeight - 1),
                             Rect(0, 0, 0.295 * width, tileHeight - 1)};
    for (long k = 0; k < kTileCount; ++k) {
        auto tile = ui::Button::create(ui::Button::ButtonType::Custom, tiles[k]);
        tile->tag = kFirstTileTag + k;
        connect(tile);
        auto tilePicture = ui::ImageView::create(pictures[k]);
        tilePicture->tag = kFirstTilePictureTag + k;
        tile->addSubview(tilePicture);
        if (k == 0) {
            tile->addSubview(line(Rect(0, tileHeight, 0.59 * width, 1.5)));
        } else if (k == 2) {
            tile->addSubview(line(Rect(0, 0, 1.5, tileHeight)));
        }
        contentView().addSubview(tile);
    }
}

void IndexSeckillBlockCell::setDataArray(std::vector<std::shared_ptr<FloorCellData>> items) {
    dataArray = std::move(items);
    // Whatever this cell counted before belongs to the items it showed before.
    countdown.stop();
    auto& content = contentView();
    for (std::size_t k = 0; k < dataArray.size(); ++k) {
        const auto& item = dataArray[k];
        // A null item leaves its views as they were, and the clearing loop below does not reach it
        // either.
        if (!item) {
            continue;
        }
        // Items 1 to 3 only set the picture tagged 5000 + k; items from 4 on fall to the next
        // check and are ignored.
        if (k >= 1 && k <= static_cast<std::size_t>(kTileCount)) {
            auto* picture = content.viewWithTag(5000 + static_cast<long>(k));
            if (picture != nullptr) {
                FloorPicture::load(std::static_pointer_cast<ui::ImageView>(picture->sharedView()),
                                   item->imgUrl, placeholderFor(k));
            }
            continue;
        }
        if (k != 0) {
            continue;
        }
        // Title and countdown views come from initViews' tags and are used without a null check.
        auto* title = dynamic_cast<ui::Label*>(content.viewWithTag(kTitleTag));
        auto* timeView = content.viewWithTag(kCountdownTag);
        title->setText(item->title.value_or(std::string()));
        Rect titleFrame = title->frame();
        // Only a present secKill object starts the countdown and raises the title. The countdown
        // view shows only for state "1" or "2", but the countdown runs for every state and can
        // still report its end. Without secKill, the countdown stays stopped from the call above.
        if (platform::foundation::isPresent(item->secKill) && item->secKill.is_object()) {
            title->setText(item->timeRemainName.value_or(std::string()));
            titleFrame.origin.y = 6;
            title->setFrame(titleFrame);
            countdown.start(*item);
            timeView->setHidden(item->secKillState != "1" && item->secKillState != "2");
        } else {
            titleFrame.origin.y = 21;
            title->setFrame(titleFrame);
            timeView->setHidden(true);
        }
        // The block picture is loaded for item 0 in both cases, with the first placeholder.
        FloorPicture::load(
            std::static_pointer_cast<ui::ImageView>(content.viewWithTag(kBlockPictureTag)->sharedView()),
            item->imgUrl, "秒杀活动1");
    }
    // Tiles without an item of this floor show nothing of an earlier one.
    for (std::size_t k = std::max<std::size_t>(dataArray.size(), 1);
         k <= static_cast<std::size_t>(kTileCount); ++k) {
        // Starting at max(size, 1): 2 items blank tiles 2 and 3, while 0 items blank tiles 1 to 3
        // and leave the block as it was.
        if (auto* picture = dynamic_cast<ui::ImageView*>(content.viewWithTag(5000 + static_cast<long>(k)))) {
            // Sets no address and no placeholder, and empties the stored address as well.
            picture->setImageWithURL(std::string(), nullptr);
            picture->imageAddress.clear();
        }
    }
}

void IndexSeckillBlockCell::showTime(long long seconds) {
    // SeckillCountdown splits the remaining seconds into the three field texts.
    hourLabel->setText(SeckillCountdown::hours(seconds));
    minLabel->setText(SeckillCountdown::minutes(seconds));
    secLabel->setText(SeckillCountdown::seconds(seconds));
}

void IndexSeckillBlockCell::timeOut() {
    // With no delegate left, the countdown's end goes unreported.
    if (auto target = delegate.lock()) {
        target->seckillIndexTimeOut();
    }
}

void IndexSeckillBlockCell::btnClick(ui::Button& sender) {
    // Block → 0, tiles → 1 to 3. A tap beyond the items held (tile 3 with two items) is ignored,
    // and a null item is passed on as it is.
    const long k = sender.tag - kBlockTag;
    if (k < 0 || k >= static_cast<long>(dataArray.size())) {
        return;
    }
    if (auto target = delegate.lock()) {
        target->indexSeckillBlockBtnClick(dataArray[static_cast<std::size_t>(k)]);
    }
}

}  // namespace vomo
