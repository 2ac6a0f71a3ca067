/*
 * Tests the seckill header cell's countdown, its timer handling, its slot layout and its slot
 * taps. The countdown comes from a reply's timeRemain in milliseconds, given as a string or a
 * number, and is shown as hour, minute and second fields. The cell keeps one timer and stops it at
 * the end, reporting the time-out once to its delegate. A header configured again against a fixed
 * deadline shows the time left. One, two or three time slots are laid out with widths by screen,
 * and a tapped slot recolours the sections and reports its tag. The fixture's advance(n) moves the
 * loop clock by n seconds and runs the timers that fall due.
 */
#include "app/Promotion/SeckillListCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Promotion/SeckillListCellDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"

namespace {

namespace ui = platform::ui;
using ui::Color;
using vomo::SeckillGoodsModel;
using vomo::SeckillListCell;

// Delegate that records each tapped button's tag in order and counts time-outs, so tests can check
// what the cell reported and how often.
struct HeaderRecorder : vomo::SeckillListCellDelegate {
    std::vector<long> taps;
    int timeOuts = 0;
    void seckillListCellBtnClick(ui::Button& sender) override { taps.push_back(sender.tag); }
    void seckillListTimeOut() override { ++timeOuts; }
};

// Makes count slots four hours apart from 10:00 with ids S0, S1 and so on, only the first marked
// as on sale; slots(3) gives 10:00, 14:00 and 18:00.
std::vector<SeckillGoodsModel> slots(int count) {
    std::vector<SeckillGoodsModel> out;
    for (int i = 0; i < count; ++i) {
        SeckillGoodsModel slot;
        slot.timeHourMinute = std::to_string(10 + 4 * i) + ":00";
        slot.timeInfo = i == 0 ? "抢购中" : "即将开始";
        slot.timeId = "S" + std::to_string(i);
        out.push_back(slot);
    }
    return out;
}

class SeckillListCellTest : public vomo::test::LoopTest {
  protected:
    // Screen::reset undoes the layout test's setMain, so later tests see the default screen.
    void TearDown() override {
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    // Each cell made here is woken and reports to the fixture's recorder; a cell built without
    // this helper has no delegate.
    std::shared_ptr<SeckillListCell> makeCell() {
        auto cell = std::make_shared<SeckillListCell>();
        cell->awakeFromNib();
        cell->delegate = recorder;
        return cell;
    }
    // Joins the three countdown labels with spaces, e.g. "01 02 05", so one comparison covers all
    // three.
    static std::string fields(const SeckillListCell& cell) {
        return cell.hourLabel->text() + " " + cell.minLabel->text() + " " + cell.secLabel->text();
    }

    // One recorder serves every cell of a test, so time-outs from several cells add up, which the
    // released-cell check relies on.
    std::shared_ptr<HeaderRecorder> recorder = std::make_shared<HeaderRecorder>();
};

// timeRemain is in milliseconds, and nullopt leaves the key out. first, afterOne and afterTwo are
// the fields right after configuring and after one and two seconds.
struct CountCase {
    std::optional<long long> timeRemain;
    const char* first;
    const char* afterOne;
    const char* afterTwo;
    /// The tick (seconds after the start) of the one time-out; 0: none.
    int timeOutTick;
    // Whether a timer exists right after setActiveTimeDic.
    bool timerRuns;
};

TEST_F(SeckillListCellTest, CountsTheReplysTimeDownAndReportsTheEndOnce) {
    // 3725000 ms is 3725 s, i.e. 1 h 2 min 5 s, hence "01 02 05"; 86399999 ms drops its fraction
    // to 23:59:59, and 360000000 ms is 100 hours, shown with three digits. A missing key or less
    // than one whole second either way (0, 999, -999) starts no timer. 1500 ms shows one second,
    // reaches zero at the first tick and reports the end at the second. A remain a whole second or
    // more in the past (-1000) shows zeros but reports at the first tick.
    const CountCase cases[] = {
        {std::nullopt, "00 00 00", "00 00 00", "00 00 00", 0, false},
        {0, "00 00 00", "00 00 00", "00 00 00", 0, false},
        {999, "00 00 00", "00 00 00", "00 00 00", 0, false},
        {-999, "00 00 00", "00 00 00", "00 00 00", 0, false},
        {1500, "00 00 01", "00 00 00", "00 00 00", 2, true},
        {3725000, "01 02 05", "01 02 04", "01 02 03", 0, true},
        {86399999, "23 59 59", "23 59 58", "23 59 57", 0, true},
        {360000000, "100 00 00", "99 59 59", "99 59 58", 0, true},
        {-1000, "00 00 00", "00 00 00", "00 00 00", 1, true},
        {-7200000, "00 00 00", "00 00 00", "00 00 00", 1, true},
    };
    // Every case runs with timeRemain as a JSON string and as a number, which must behave alike.
    for (const bool asText : {true, false}) {
        for (const auto& c : cases) {
            nlohmann::json dic = nlohmann::json::object();
            if (c.timeRemain) {
                dic["timeRemain"] =
                    asText ? nlohmann::json(std::to_string(*c.timeRemain)) : nlohmann::json(*c.timeRemain);
            }
            SCOPED_TRACE(dic.dump());
            // A new cell is made per case but the recorder is shared, so its count is cleared
            // first.
            recorder->timeOuts = 0;
            auto cell = makeCell();
            cell->setActiveTimeDic(dic);
            EXPECT_EQ(fields(*cell), c.first);
            EXPECT_EQ(cell->countdown.timer != nullptr, c.timerRuns);
            int timeOutTick = 0;
            // Six ticks outlast every case's end; the loop notes the first tick at which a
            // time-out was seen.
            for (int tick = 1; tick <= 6; ++tick) {
                advance(1);
                if (tick == 1) {
                    EXPECT_EQ(fields(*cell), c.afterOne);
                } else if (tick == 2) {
                    EXPECT_EQ(fields(*cell), c.afterTwo);
                }
                if (recorder->timeOuts > 0 && timeOutTick == 0) {
                    timeOutTick = tick;
                }
            }
            EXPECT_EQ(timeOutTick, c.timeOutTick);
            // The end is reported exactly once; later ticks must not report it again.
            EXPECT_EQ(recorder->timeOuts, c.timeOutTick == 0 ? 0 : 1);
            if (c.timeOutTick != 0) {
                EXPECT_EQ(cell->countdown.timer, nullptr) << "the timer stops at the time-out";
            }
        }
    }
}

TEST_F(SeckillListCellTest, ANewDictionaryReplacesTheRunningCountAndAGoneCellReportsNothing) {
    auto cell = makeCell();
    cell->setActiveTimeDic({{"timeRemain", "3725000"}});
    advance(1);
    // The first timer is kept so the test can see it invalidated once a new dictionary arrives.
    const auto first = cell->countdown.timer;
    ASSERT_NE(first, nullptr);
    // The new count shows at once, and only the new timer may keep running.
    cell->setActiveTimeDic({{"timeRemain", 1500}});
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(fields(*cell), "00 00 01");
    advance(1);
    EXPECT_EQ(fields(*cell), "00 00 00") << "one timer: the old one would have lowered it twice";
    advance(3);
    EXPECT_EQ(recorder->timeOuts, 1);

    // A cell released mid-count must end its timer and report nothing, so the count stays at the
    // one from the first part.
    auto gone = makeCell();
    gone->setActiveTimeDic({{"timeRemain", 1500}});
    const auto timer = gone->countdown.timer;
    gone.reset();
    advance(5);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(recorder->timeOuts, 1);

    // Built without makeCell, so it has no delegate; its timer must still stop at the first tick.
    auto orphan = std::make_shared<SeckillListCell>();
    orphan->setActiveTimeDic({{"timeRemain", -1000}});
    advance(2);
    EXPECT_EQ(orphan->countdown.timer, nullptr) << "without a delegate the end goes nowhere";
}

TEST_F(SeckillListCellTest, AHeaderConfiguredAgainShowsWhatIsLeftOfTheReplysDeadline) {
    const nlohmann::json dic = {{"timeRemain", "3725000"}};
    // deadlineOf turns the reply into an absolute deadline from the given now. Passing it back
    // lets a header configured again show the time left instead of restarting: 3725 s minus the 2
    // s advanced is 3723 s, "01 02 03".
    const double deadline = SeckillListCell::deadlineOf(dic, clock().now());
    auto cell = makeCell();
    cell->setActiveTimeDic(dic, deadline);
    advance(2);
    cell->setActiveTimeDic(dic, deadline);
    EXPECT_EQ(fields(*cell), "01 02 03");
    advance(1);
    EXPECT_EQ(fields(*cell), "01 02 02");

    // A header made after its sale's deadline has passed reports the end at its first tick.
    const nlohmann::json shortSale = {{"timeRemain", 2000}};
    // The deadline lies 2 s ahead, but 5 s pass before the header is made, so the time left is
    // already below zero.
    const double soon = SeckillListCell::deadlineOf(shortSale, clock().now());
    advance(5);
    auto late = makeCell();
    late->setActiveTimeDic(shortSale, soon);
    EXPECT_EQ(fields(*late), "00 00 00");
    advance(1);
    EXPECT_EQ(recorder->timeOuts, 1);
}

// The thirds and halves are the section widths expected per screen: a third of 320 (106.67) is
// expected as 107, while a half of 375 keeps its fraction (187.5). Slot counts 0 to 4 cover the
// empty case and a slot beyond the three shown.
TEST_F(SeckillListCellTest, LaysOutOneTwoOrThreeSlotsWithWidthsByScreen) {
    using platform::foundation::Screen;
    struct Phone {
        platform::foundation::ScreenInfo info;
        double third;
        double half;
        double rowHeight;
    };
    const Phone phones[] = {{Screen::iPhone5(), 107, 160, 217},
                            {Screen::iPhone6(), 125, 187.5, 237},
                            {Screen::iPhone6Plus(), 138, 207, 254}};
    for (const auto& phone : phones) {
        Screen::setMain(phone.info);
        SCOPED_TRACE(phone.info.width);
        EXPECT_EQ(SeckillListCell::heightForWidth(phone.info.width), phone.rowHeight);
        for (int count = 0; count <= 4; ++count) {
            SCOPED_TRACE(count);
            auto cell = makeCell();
            cell->setActiveTimeArr(slots(count));
            cell->layoutSubviews();
            // One image entry per slot given, including a fourth, even though only three slots are
            // displayed.
            EXPECT_EQ(cell->activeTimeImgArr.size(), static_cast<std::size_t>(count));
            // Exactly one layout view is visible for one, two, or three and more slots; with no
            // slots all three are hidden.
            EXPECT_EQ(!cell->view1->isHidden(), count == 1);
            EXPECT_EQ(!cell->view2->isHidden(), count == 2);
            EXPECT_EQ(!cell->view3->isHidden(), count >= 3);
            if (count == 1) {
                EXPECT_EQ(cell->timeLab11->text(), "10:00");
                EXPECT_EQ(cell->timeTil11->text(), "抢购中");
                // Each slot's button is labelled for accessibility with that slot's time.
                EXPECT_EQ(cell->actionBtn11->accessibilityLabel, "10:00");
            } else if (count == 2) {
                EXPECT_EQ(cell->timeLab21->text() + " " + cell->timeLab22->text(), "10:00 14:00");
                EXPECT_EQ(cell->timeTil22->text(), "即将开始");
                EXPECT_EQ(cell->actionBtn22->accessibilityLabel, "14:00");
                EXPECT_EQ(cell->sectionView21->frame().size.width, phone.half);
                // The second half-width section starts where the first ends.
                EXPECT_EQ(cell->sectionView22->frame().origin.x, phone.half);
            } else if (count >= 3) {
                EXPECT_EQ(
                    cell->timeLab1->text() + " " + cell->timeLab2->text() + " " + cell->timeLab3->text(),
                    "10:00 14:00 18:00")
                    << "a fourth slot is left out";
                EXPECT_EQ(cell->actionBtn3->accessibilityLabel, "18:00");
                EXPECT_EQ(cell->sectionView2->frame().size.width, phone.third);
                // The third section starts two thirds in, e.g. 250 on a 375-point screen.
                EXPECT_EQ(cell->sectionView3->frame().origin.x, 2 * phone.third);
            }
        }
    }
}

// Tests that a tap recolours the section its tag picks red and the rest grey in both the
// three-slot and two-slot layouts, and reports the tag to the delegate.
TEST_F(SeckillListCellTest, ATappedSlotTurnsRedAndTheOthersGreyInBothLayouts) {
    const Color red = Color::redColor();
    // The grey for unselected sections; "before" is a colour the cell does not set, marking
    // sections left untouched.
    const Color grey = Color::colorWithRGB255(69, 69, 70);
    const Color before = Color::blueColor();
    struct TapCase {
        long tag;
        // sectionView1, 2, 3, 21, 22; "before" means untouched.
        Color expected[5];
    };
    // Tags 100 to 102 pick the first to third slot; 100 and 101 also pick in the two-slot layout,
    // 102 leaves it alone, and the unknown 103 recolours nothing yet is still reported.
    const TapCase cases[] = {
        {100, {red, grey, grey, red, grey}},
        {101, {grey, red, grey, grey, red}},
        {102, {grey, grey, red, before, before}},
        {103, {before, before, before, before, before}},
    };
    auto cell = makeCell();
    cell->setActiveTimeArr(slots(3));
    const std::shared_ptr<ui::Button> buttons[] = {cell->actionBtn1,  cell->actionBtn2,  cell->actionBtn3,
                                                   cell->actionBtn11, cell->actionBtn21, cell->actionBtn22};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        recorder->taps.clear();
        for (const auto& section : {cell->sectionView1, cell->sectionView2, cell->sectionView3,
                                    cell->sectionView21, cell->sectionView22})
            section->setBackgroundColor(before);
        // A button from outside the cell carries the tag, showing that selection goes by tag
        // alone.
        ui::Button other;
        other.tag = c.tag;
        cell->selectTimeSection(other);
        const std::shared_ptr<ui::View> sections[] = {cell->sectionView1, cell->sectionView2,
                                                      cell->sectionView3, cell->sectionView21,
                                                      cell->sectionView22};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(sections[i]->backgroundColor(), c.expected[i]) << "section " << i;
        }
        EXPECT_EQ(recorder->taps, std::vector<long>{c.tag});
    }

    // The buttons themselves: the second slot of the two-slot layout, then every button once.
    cell->setActiveTimeArr(slots(2));
    recorder->taps.clear();
    cell->actionBtn22->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(cell->sectionView22->backgroundColor(), red);
    EXPECT_EQ(cell->sectionView21->backgroundColor(), grey);
    EXPECT_EQ(recorder->taps, std::vector<long>{101});
    recorder->taps.clear();
    for (const auto& button : buttons) {
        button->sendActionsForControlEvents(ui::Control::TouchUpInside);
    }
    // actionBtn11 and actionBtn21 report 100 like actionBtn1, and actionBtn22 reports 101, so tags
    // follow slot position in each layout.
    EXPECT_EQ(recorder->taps, (std::vector<long>{100, 101, 102, 100, 100, 101}))
        << "each button fires once however often the slots were laid out";

    cell->delegate.reset();
    cell->actionBtn1->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(cell->sectionView1->backgroundColor(), red) << "without a delegate a tap only recolours";
}

}  // namespace
