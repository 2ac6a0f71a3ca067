/*
 * Builds and drives the flash-sale list's header row. The constructor sizes the row from the
 * screen width, places the banner, the advertising line and the hour, minute and second fields,
 * and builds three overlapping slot containers, holding one, two and three slots, all hidden.
 * setActiveTimeArr shows the container that matches the slot count and wires each slot button to
 * selectTimeSection, which recolours the slots and tells the delegate. setActiveTimeDic starts the
 * countdown; its ticks write the three fields through showTime, and its end reaches the delegate
 * through timeOut.
 */
#include "app/Promotion/SeckillListCell.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/Promotion/SeckillListCellDelegate.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Label;
using ui::Rect;

namespace {

// The row under the banner holds the advertising line and the countdown; the slots lie below it.
constexpr double kInfoRowHeight = 37;
// Height of the slot strip at the bottom of the row; the banner gets what remains, so on a
// 375-point screen it is 237 − 37 − 60 = 140.
constexpr double kSlotsHeight = 60;
// Width of each countdown field; with 8-point colons the fields sit at width − 104, − 72 and − 40,
// and the last one ends 16 points from the edge.
constexpr double kFieldWidth = 24;

// Slot labels start at zero width; placeSlot later stretches them across their slot and keeps the
// y and height given here.
std::shared_ptr<Label> slotLabel(double y, double height, double fontSize, bool bold) {
    auto label = Label::create(Rect{0, y, 0, height});
    label->font = bold ? ui::Font::boldSystemFontOfSize(fontSize) : ui::Font::systemFontOfSize(fontSize);
    label->textColor = Color::whiteColor();
    label->textAlignment = ui::TextAlignment::Center;
    return label;
}

struct Slot {
    std::shared_ptr<ui::View> section;
    std::shared_ptr<Label> time;
    std::shared_ptr<Label> caption;
    std::shared_ptr<Button> button;
};

// The section starts with zero x and width, and layoutSubviews gives it its place. The button's
// tag is what selectTimeSection switches on.
Slot makeSlot(ui::View& parent, long tag, Color colour) {
    Slot slot{ui::View::create(Rect{0, 0, 0, kSlotsHeight}), slotLabel(8, 22, 17, true),
              slotLabel(32, 18, 12, false), Button::create(Button::ButtonType::Custom)};
    slot.section->setBackgroundColor(colour);
    slot.button->tag = tag;
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{slot.time, slot.caption, slot.button})
        slot.section->addSubview(view);
    parent.addSubview(slot.section);
    return slot;
}

/// Lays a slot out at `x`, `width` wide, its labels and button across it.
void placeSlot(ui::View& section, double x, double width) {
    section.setFrame(Rect{x, 0, width, kSlotsHeight});
    for (const auto& child : section.subviews()) {
        auto frame = child->frame();
        // The button covers the whole slot, so a tap anywhere on it counts; labels keep their own
        // y and height and only take the full width.
        if (dynamic_cast<Button*>(child.get()) != nullptr) {
            frame = Rect{0, 0, width, kSlotsHeight};
        } else {
            frame.origin.x = 0;
            frame.size.width = width;
        }
        child->setFrame(frame);
    }
}

// A missing time or caption shows as empty text rather than keeping an earlier slot's text.
void writeSlot(Label& time, Label& caption, const SeckillGoodsModel& slot) {
    time.setText(slot.timeHourMinute.value_or(""));
    caption.setText(slot.timeInfo.value_or(""));
}

}  // namespace

// Each countdown tick goes to showTime and its end to timeOut; both capture this, so the
// destructor stops the countdown before the cell goes.
SeckillListCell::SeckillListCell()
    : TableViewCell(Style::Default, kIdentifier),
      countdown([this](long long seconds) { showTime(seconds); }, [this] { timeOut(); }) {
    const double width = ui::Screen::mainScreen().bounds().size.width;
    const double height = heightForWidth(width);
    // Example: on a screen 320 wide the banner gets 217 − 37 − 60 = 120 points.
    const double bannerHeight = height - kInfoRowHeight - kSlotsHeight;
    setFrame(Rect{0, 0, width, height});
    contentView().setFrame(bounds());

    headImgV = ui::ImageView::create(Rect{0, 0, width, bannerHeight});
    adwordsLab = Label::create(Rect{10, bannerHeight + 2, width - 200, kInfoRowHeight - 4});
    adwordsLab->font = ui::Font::systemFontOfSize(12);
    adwordsLab->numberOfLines = 2;
    adwordsLab->textColor = Color::darkGrayColor();
    // The 76-point title ends at width − 110, six points before the hour field.
    timeRemainNameLab = Label::create(Rect{width - 186, bannerHeight + 9, 76, 20});
    timeRemainNameLab->font = ui::Font::systemFontOfSize(12);
    timeRemainNameLab->textAlignment = ui::TextAlignment::Right;
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{headImgV, adwordsLab, timeRemainNameLab})
        contentView().addSubview(view);
    auto field = [&](double x) {
        auto label = Label::create(Rect{x, bannerHeight + 8, kFieldWidth, 22});
        label->font = ui::Font::boldSystemFontOfSize(13);
        label->textColor = Color::whiteColor();
        label->setBackgroundColor(greyColor());
        label->textAlignment = ui::TextAlignment::Center;
        label->setText("00");
        contentView().addSubview(label);
        return label;
    };
    auto colon = [&](double x) {
        auto label = Label::create(Rect{x, bannerHeight + 8, 8, 22});
        label->textAlignment = ui::TextAlignment::Center;
        label->setText(":");
        contentView().addSubview(label);
    };
    hourLabel = field(width - 104);
    colon(width - 80);
    minLabel = field(width - 72);
    colon(width - 48);
    secLabel = field(width - 40);

    // The slots: the first one coloured until the shopper taps another.
    const double slotsTop = height - kSlotsHeight;
    // The three containers share one frame; setActiveTimeArr shows at most one of them.
    view1 = ui::View::create(Rect{0, slotsTop, width, kSlotsHeight});
    view2 = ui::View::create(Rect{0, slotsTop, width, kSlotsHeight});
    view3 = ui::View::create(Rect{0, slotsTop, width, kSlotsHeight});
    // Slot tags restart at 100 in each container, so a tap's tag means the same position whichever
    // container is showing.
    auto only = makeSlot(*view1, kFirstSlotTag, Color::redColor());
    timeLab11 = only.time;
    timeTil11 = only.caption;
    actionBtn11 = only.button;
    auto firstOfTwo = makeSlot(*view2, kFirstSlotTag, Color::redColor());
    sectionView21 = firstOfTwo.section;
    timeLab21 = firstOfTwo.time;
    timeTil21 = firstOfTwo.caption;
    actionBtn21 = firstOfTwo.button;
    auto secondOfTwo = makeSlot(*view2, kFirstSlotTag + 1, greyColor());
    sectionView22 = secondOfTwo.section;
    timeLab22 = secondOfTwo.time;
    timeTil22 = secondOfTwo.caption;
    actionBtn22 = secondOfTwo.button;
    auto first = makeSlot(*view3, kFirstSlotTag, Color::redColor());
    sectionView1 = first.section;
    timeLab1 = first.time;
    timeTil1 = first.caption;
    actionBtn1 = first.button;
    auto second = makeSlot(*view3, kFirstSlotTag + 1, greyColor());
    sectionView2 = second.section;
    timeLab2 = second.time;
    timeTil2 = second.caption;
    actionBtn2 = second.button;
    auto third = makeSlot(*view3, kFirstSlotTag + 2, greyColor());
    sectionView3 = third.section;
    timeLab3 = third.time;
    timeTil3 = third.caption;
    actionBtn3 = third.button;
    for (const auto& view : {view1, view2, view3}) {
        view->setHidden(true);
        contentView().addSubview(view);
    }
    // Places the slots with the default widths; awakeFromNib can change those widths and then asks
    // for another layout.
    layoutSubviews();
}

SeckillListCell::~SeckillListCell() {
    countdown.stop();
}

void SeckillListCell::registerPrototype(ui::TableView& tableView) {
    tableView.registerPrototype(kIdentifier,
                                [](const std::string&) { return std::make_shared<SeckillListCell>(); });
}

double SeckillListCell::deadlineOf(const nlohmann::json& dic, double now) {
    // Milliseconds become seconds: a "timeRemain" of 90500 received at 1000.0 gives a deadline of
    // 1090.5.
    return now + static_cast<double>(fd::integerValue(fd::valueForKey(dic, "timeRemain"))) / 1000.0;
}

double SeckillListCell::heightForWidth(double width) {
    // Only exact widths are matched; any other width, 414 included, gets 254.
    if (width == 320) {
        return 217;
    }
    return width == 375 ? 237 : 254;
}

Color SeckillListCell::greyColor() {
    return Color::colorWithRGB255(69, 69, 70, 1);
}

void SeckillListCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    for (const auto& label : {hourLabel, minLabel, secLabel}) {
        label->setClipsToBounds(true);
    }
    // The stored slots are dropped here; setActiveTimeArr fills them again.
    activeTimeImgArr.clear();
    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The widths divide the screen exactly: 3 × 125 and 2 × 187.5 make 375, and 3 × 138 and 2 ×
    // 207 make 414. Any other width keeps the defaults.
    if (width == 375) {
        sectionView1Wigth = section2Width = section3Width = 125;
        section21Width = section22Width = 187.5;
    } else if (width == 414) {
        sectionView1Wigth = section2Width = section3Width = 138;
        section21Width = section22Width = 207;
    }
    setNeedsLayout();
}

void SeckillListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The one-slot container's only child is its slot, spread over the container's full width.
    placeSlot(*view1->subviews().front(), 0, view1->bounds().size.width);
    placeSlot(*sectionView21, 0, section21Width);
    placeSlot(*sectionView22, section21Width, section22Width);
    placeSlot(*sectionView1, 0, sectionView1Wigth);
    // Slots lie side by side: the second starts where the first ends, and the third starts after
    // both.
    placeSlot(*sectionView2, sectionView1Wigth, section2Width);
    placeSlot(*sectionView3, sectionView1Wigth + section2Width, section3Width);
}

void SeckillListCell::setActiveTimeDic(const nlohmann::json& dic) {
    setActiveTimeDic(dic, deadlineOf(dic, fd::MainLoop::main().now()));
}

void SeckillListCell::setActiveTimeDic(const nlohmann::json& dic, double deadline) {
    // The second argument is in whole seconds, because integer division drops the rest: 90500
    // gives 90.
    countdown.startUntil(deadline, fd::integerValue(fd::valueForKey(dic, "timeRemain")) / 1000);
}

void SeckillListCell::showTime(long long seconds) {
    // SeckillCountdown splits the remaining seconds into the three field texts.
    hourLabel->setText(SeckillCountdown::hours(seconds));
    minLabel->setText(SeckillCountdown::minutes(seconds));
    secLabel->setText(SeckillCountdown::seconds(seconds));
}

void SeckillListCell::timeOut() {
    // The delegate is held weakly; if it is gone, the end goes unreported.
    if (auto target = delegate.lock()) {
        target->seckillListTimeOut();
    }
}

void SeckillListCell::attach(Button& button) {
    // Removing this cell's earlier target first keeps a reconfigured row from calling
    // selectTimeSection twice per tap.
    button.removeTarget(this);
    button.addTarget(this, "selectTimeSection:", ui::Control::TouchUpInside,
                     [this](ui::Control& sender, const ui::TouchEvent&) {
                         if (auto* slotButton = dynamic_cast<Button*>(&sender)) {
                             selectTimeSection(*slotButton);
                         }
                     });
}

void SeckillListCell::setActiveTimeArr(std::vector<SeckillGoodsModel> slots) {
    activeTimeImgArr = std::move(slots);
    // Only the first three slots are used. Each pass shows its own container and hides the others,
    // so the last pass leaves the one that matches the count: two slots end with view2 shown.
    for (std::size_t i = 0; i < activeTimeImgArr.size() && i < 3; ++i) {
        const auto& slot = activeTimeImgArr[i];
        const std::string name = slot.timeHourMinute.value_or("");
        if (i == 0) {
            view1->setHidden(false);
            view2->setHidden(true);
            view3->setHidden(true);
            // The first slot's text goes to every container, since any of them may be the one left
            // showing; the second slot goes to view2 and view3, and the third only to view3.
            writeSlot(*timeLab1, *timeTil1, slot);
            writeSlot(*timeLab11, *timeTil11, slot);
            writeSlot(*timeLab21, *timeTil21, slot);
            for (const auto& button : {actionBtn11, actionBtn1, actionBtn21}) {
                button->accessibilityLabel = name;
                attach(*button);
            }
        } else if (i == 1) {
            view2->setHidden(false);
            view1->setHidden(true);
            view3->setHidden(true);
            writeSlot(*timeLab22, *timeTil22, slot);
            writeSlot(*timeLab2, *timeTil2, slot);
            for (const auto& button : {actionBtn2, actionBtn22}) {
                button->accessibilityLabel = name;
                attach(*button);
            }
        } else {
            view3->setHidden(false);
            view1->setHidden(true);
            view2->setHidden(true);
            writeSlot(*timeLab3, *timeTil3, slot);
            actionBtn3->accessibilityLabel = name;
            attach(*actionBtn3);
        }
    }
}

void SeckillListCell::selectTimeSection(Button& sender) {
    const Color red = Color::redColor();
    const Color grey = greyColor();
    // Every container's sections are recoloured together, which keeps the hidden ones in step with
    // the one that shows.
    switch (sender.tag) {
        case kFirstSlotTag:
            sectionView1->setBackgroundColor(red);
            sectionView2->setBackgroundColor(grey);
            sectionView3->setBackgroundColor(grey);
            sectionView21->setBackgroundColor(red);
            sectionView22->setBackgroundColor(grey);
            break;
        case kFirstSlotTag + 1:
            sectionView1->setBackgroundColor(grey);
            sectionView2->setBackgroundColor(red);
            sectionView3->setBackgroundColor(grey);
            sectionView21->setBackgroundColor(grey);
            sectionView22->setBackgroundColor(red);
            break;
        // The third tag exists only in view3, so the two-slot sections keep their colours.
        case kFirstSlotTag + 2:
            sectionView1->setBackgroundColor(grey);
            sectionView2->setBackgroundColor(grey);
            sectionView3->setBackgroundColor(red);
            break;
        default:
            break;
    }
    // The delegate hears every tap, whatever the tag.
    if (auto target = delegate.lock()) {
        target->seckillListCellBtnClick(sender);
    }
}

}  // namespace vomo
