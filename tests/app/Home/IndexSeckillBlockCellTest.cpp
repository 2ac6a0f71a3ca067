/*
 * Drives IndexSeckillBlockCell on the fixture's run loop, whose clock advance() moves. The tests
 * check the cell's hour, minute and second labels, when it reports the sale's end to its delegate,
 * which views show, and which item each tap hands on. saleItem builds a sale item in one of two
 * ways: with a deadline from SeckillCountdown::deadlineFor, or with only the raw millisecond
 * count. A BlockRecorder is the delegate of every cell. Further cases cover a stopped cell, a new
 * cell refilled with the same item, a dropped cell and a row in a table.
 */
#include "app/Home/IndexSeckillBlockCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Home/IndexSeckillBlockDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
namespace fd = platform::foundation;
using vomo::FloorCellData;
using vomo::IndexSeckillBlockCell;
using vomo::SeckillCountdown;
using Items = std::vector<std::shared_ptr<FloorCellData>>;

// Keeps every tapped item in order and counts end-of-sale reports, so a case can check both what
// the cell called back with and how often.
struct BlockRecorder : vomo::IndexSeckillBlockDelegate {
    Items taps;
    int timeOuts = 0;
    void indexSeckillBlockBtnClick(const std::shared_ptr<FloorCellData>& item) override {
        taps.push_back(item);
    }
    void seckillIndexTimeOut() override { ++timeOuts; }
};

/// An item of the "s004" floor as the home page keeps it: the raw "secKill" and its copied fields, and the
/// deadline handed out when the reply came (`now`).
std::shared_ptr<FloorCellData> saleItem(std::optional<std::string> timeRemain,
                                        std::optional<std::string> state, std::optional<double> now) {
    auto item = std::make_shared<FloorCellData>();
    item->title = "限时秒杀";
    item->timeRemainName = "距结束";
    item->secKill = nlohmann::json::object();
    // Without a count, secKill stays an empty object with no timeRemain key.
    if (timeRemain) {
        item->secKill["timeRemain"] = *timeRemain;
    }
    item->timeRemain = std::move(timeRemain);
    item->secKillState = std::move(state);
    // With `now`, the deadline is fixed when the reply comes, so a cell filled later shows only
    // what is left of it; without it the item carries just the millisecond string.
    if (now) {
        item->secKillDeadline = SeckillCountdown::deadlineFor(*item, *now);
    }
    return item;
}

// An item with only a picture address, used for the tiles after the first item.
std::shared_ptr<FloorCellData> tileItem(const std::string& imgUrl) {
    auto item = std::make_shared<FloorCellData>();
    item->imgUrl = imgUrl;
    return item;
}

class IndexSeckillBlockCellTest : public vomo::test::LoopTest {
  protected:
    // Every cell shares one recorder, so cases reset its count when they need a fresh tally.
    std::shared_ptr<IndexSeckillBlockCell> makeCell() {
        auto cell = std::make_shared<IndexSeckillBlockCell>();
        cell->delegate = recorder;
        return cell;
    }
    // Reads the three labels as "HH MM SS", e.g. "01 02 05" for 3725 seconds.
    static std::string fields(const IndexSeckillBlockCell& cell) {
        return cell.hourLabel->text() + " " + cell.minLabel->text() + " " + cell.secLabel->text();
    }
    ui::Label& title(IndexSeckillBlockCell& cell) {
        return dynamic_cast<ui::Label&>(*cell.contentView().viewWithTag(IndexSeckillBlockCell::kTitleTag));
    }
    ui::View& countdownView(IndexSeckillBlockCell& cell) {
        return *cell.contentView().viewWithTag(IndexSeckillBlockCell::kCountdownTag);
    }

    vomo::test::TempHome home;
    std::shared_ptr<BlockRecorder> recorder = std::make_shared<BlockRecorder>();
};

struct CountCase {
    const char* timeRemain;
    const char* first;
    int ticks;
    const char* after;
    /// Seconds after the start at which the one time-out comes; 0: never.
    int timeOutAt;
};

TEST_F(IndexSeckillBlockCellTest, CountsWholeSecondsDownAndReportsTheEndOnceATickAfterZero) {
    // Counts are milliseconds shown in whole seconds rounded down: "3725000" shows 01 02 05 and
    // "1500" shows 00 00 01. The end is reported one second after the labels reach zero, at 3726 s
    // and at 2 s. Hours go past two digits ("100 00 00"), and a leading space still parses. Under
    // a second, zero, empty, non-numeric, exponent and negative counts all show zero and report
    // nothing.
    const CountCase cases[] = {
        {"3725000", "01 02 05", 1, "01 02 04", 3726}, {"1500", "00 00 01", 1, "00 00 00", 2},
        {"86399999", "23 59 59", 1, "23 59 58", 0},   {"360000000", "100 00 00", 1, "99 59 59", 0},
        {" 5000", "00 00 05", 2, "00 00 03", 6},      {"999", "00 00 00", 3, "00 00 00", 0},
        {"0", "00 00 00", 3, "00 00 00", 0},          {"", "00 00 00", 3, "00 00 00", 0},
        {"abc", "00 00 00", 3, "00 00 00", 0},        {"1e4", "00 00 00", 3, "00 00 00", 0},
        {"-5000", "00 00 00", 3, "00 00 00", 0},
    };
    // Each case runs with a deadline and with only the millisecond string, and both must agree.
    for (const bool withDeadline : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.timeRemain) + (withDeadline ? " (deadline)" : " (milliseconds)"));
            recorder->timeOuts = 0;
            auto cell = makeCell();
            cell->setDataArray({saleItem(
                c.timeRemain, "1", withDeadline ? std::optional<double>(clock().now()) : std::nullopt)});
            EXPECT_EQ(fields(*cell), c.first);
            // A timer runs exactly when a report is expected or the first display is non-zero;
            // "999" shows zero and gets none.
            EXPECT_EQ(cell->countdown.timer != nullptr,
                      c.timeOutAt != 0 || std::string(c.first) != "00 00 00");
            advance(c.ticks);
            EXPECT_EQ(fields(*cell), c.after);
            if (c.timeOutAt == 0) {
                advance(5);
                EXPECT_EQ(recorder->timeOuts, 0);
                continue;
            }
            // One second before the report: labels at zero, nothing reported yet.
            advance(c.timeOutAt - c.ticks - 1);
            EXPECT_EQ(fields(*cell), "00 00 00");
            EXPECT_EQ(recorder->timeOuts, 0);
            advance(1);
            EXPECT_EQ(recorder->timeOuts, 1);
            // Five more seconds bring no second report, and the timer has been released.
            advance(5);
            EXPECT_EQ(recorder->timeOuts, 1);
            EXPECT_EQ(cell->countdown.timer, nullptr);
        }
    }
}

TEST_F(IndexSeckillBlockCellTest, TicksWhileAListIsDraggedAndShowTheCountAfterTheTick) {
    auto cell = makeCell();
    cell->setDataArray({saleItem("10000", "1", clock().now())});
    // In the mode used while a list is dragged, the timer still fires: 10 s less two ticks shows
    // 08.
    loop().setMode(fd::RunLoopMode::Tracking);
    advance(2);
    EXPECT_EQ(fields(*cell), "00 00 08");

    // The tick only queues the new count; it shows once the tick has returned.
    cell->countdown.timer->fire();
    EXPECT_EQ(fields(*cell), "00 00 08");
    // Once the loop runs, the extra tick shows one second less, 07, though the clock has not
    // moved.
    loop().runUntilIdle();
    EXPECT_EQ(fields(*cell), "00 00 07");
    loop().setMode(fd::RunLoopMode::Default);
}

TEST_F(IndexSeckillBlockCellTest, TheCountdownShowsOnlyForOpenAndComingSales) {
    // States "1" and "2" show the countdown; "3" and a missing state hide it.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"1", true}, {"2", true}, {"3", false}, {std::nullopt, false}};
    for (const auto& [state, shown] : cases) {
        SCOPED_TRACE(state.value_or("none"));
        recorder->timeOuts = 0;
        auto cell = makeCell();
        cell->setDataArray({saleItem("2000", state, clock().now())});
        EXPECT_EQ(countdownView(*cell).isHidden(), !shown);
        // A sale item titles the cell with its timeRemainName at y 6.
        EXPECT_EQ(title(*cell).text(), "距结束");
        EXPECT_EQ(title(*cell).frame().origin.y, 6);
        // Hidden or not, it counts and reports.
        advance(3);
        // 2000 ms reaches zero at 2 s and is reported at 3 s.
        EXPECT_EQ(recorder->timeOuts, 1);
    }

    // An item with no count and no state keeps its own title at y 21, with no countdown and no
    // timer.
    auto plain = makeCell();
    auto item = std::make_shared<FloorCellData>();
    item->title = "今日秒杀";
    item->imgUrl = "http://127.0.0.1:1/s.jpg";
    plain->setDataArray({item});
    EXPECT_EQ(title(*plain).text(), "今日秒杀");
    EXPECT_EQ(title(*plain).frame().origin.y, 21);
    EXPECT_TRUE(countdownView(*plain).isHidden());
    EXPECT_EQ(plain->countdown.timer, nullptr);
    // Tag 5104 holds the first item's picture, keeping its address and showing the image named
    // 秒杀活动1.
    auto& picture = dynamic_cast<ui::ImageView&>(*plain->contentView().viewWithTag(5104));
    EXPECT_EQ(picture.imageAddress, "http://127.0.0.1:1/s.jpg");
    EXPECT_EQ(picture.image()->name(), "秒杀活动1");
}

TEST_F(IndexSeckillBlockCellTest, APassedSaleShowsZeroAndStillFillsItsPictures) {
    auto cell = makeCell();
    // The count is already negative when the reply comes, so its deadline lies in the past.
    auto sale = saleItem("-5000", "1", clock().now());
    sale->imgUrl = "http://127.0.0.1:1/0.jpg";
    cell->setDataArray({sale, tileItem("http://127.0.0.1:1/1.jpg")});
    EXPECT_EQ(fields(*cell), "00 00 00");
    EXPECT_FALSE(countdownView(*cell).isHidden());
    EXPECT_EQ(dynamic_cast<ui::ImageView&>(*cell->contentView().viewWithTag(5104)).imageAddress,
              "http://127.0.0.1:1/0.jpg");
    // The second item fills tile 5001 with its address and the image named 秒杀活动2.
    auto& tile = dynamic_cast<ui::ImageView&>(*cell->contentView().viewWithTag(5001));
    EXPECT_EQ(tile.imageAddress, "http://127.0.0.1:1/1.jpg");
    EXPECT_EQ(tile.image()->name(), "秒杀活动2");
    // A deadline already past when the reply came is not reported, unlike the `late` cell below.
    advance(5);
    EXPECT_EQ(recorder->timeOuts, 0);
}

TEST_F(IndexSeckillBlockCellTest, ARowMadeAgainShowsTheTimeReallyLeftAndOnlyTheShownCellReports) {
    // 5500 ms from the reply puts the deadline at 5.5 s; after 2 s, 3.5 s are left, shown as 03.
    auto sale = saleItem("5500", "1", clock().now());
    auto first = makeCell();
    first->setDataArray({sale});
    advance(2);
    EXPECT_EQ(fields(*first), "00 00 03");

    // The row scrolls out: its cell stops; the cell made when it comes back counts the same deadline.
    first->stopCountdown();
    // At 3.5 s the new cell has 2.0 s left (02), then 1.0 s (01); the stopped cell stays at 03.
    advance(1.5);
    auto second = makeCell();
    second->setDataArray({sale});
    EXPECT_EQ(fields(*second), "00 00 02");
    advance(1);
    EXPECT_EQ(fields(*second), "00 00 01");
    EXPECT_EQ(fields(*first), "00 00 03");
    // Only the running cell reports, so the total is one.
    advance(10);
    EXPECT_EQ(recorder->timeOuts, 1);

    // A cell refilled after the deadline passed, which lay ahead when the reply came, still reports the end.
    recorder->timeOuts = 0;
    // Filled at 14.5 s, long after the deadline: zero shown, one report a tick later, then no
    // more.
    auto late = makeCell();
    late->setDataArray({sale});
    EXPECT_EQ(fields(*late), "00 00 00");
    advance(1);
    EXPECT_EQ(recorder->timeOuts, 1);
    advance(3);
    EXPECT_EQ(recorder->timeOuts, 1);

    // A cell that goes away takes its countdown with it.
    recorder->timeOuts = 0;
    auto gone = makeCell();
    gone->setDataArray({saleItem("2000", "1", clock().now())});
    // Dropping the cell before its 2 s run out means no report comes.
    gone.reset();
    advance(5);
    EXPECT_EQ(recorder->timeOuts, 0);
}

TEST_F(IndexSeckillBlockCellTest, InATableTheRowScrolledOutAndBackKeepsItsDeadline) {
    // Serves a one-row table of one sale block and refills whichever cell it hands back.
    struct Source : ui::TableViewDataSource, ui::TableViewDelegate {
        Items items;
        std::shared_ptr<BlockRecorder> recorder;
        long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
        std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                                 ui::IndexPath path) override {
            // Reuses the table's cell for the row when there is one, else makes a new cell.
            auto cell = std::dynamic_pointer_cast<IndexSeckillBlockCell>(table.cellForRowAtIndexPath(path));
            if (!cell) {
                cell = std::make_shared<IndexSeckillBlockCell>();
            }
            cell->delegate = recorder;
            cell->setDataArray(items);
            return cell;
        }
        void didEndDisplayingCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) override {
            if (auto* sale = dynamic_cast<IndexSeckillBlockCell*>(&cell)) {
                sale->stopCountdown();
            }
        }
    };
    Source source;
    // 4000 ms from now: 03 after one second.
    source.items = {saleItem("4000", "1", clock().now())};
    source.recorder = recorder;
    auto table = ui::TableView::create(ui::Rect(0, 0, 375, 600));
    table->setDataSource(&source);
    table->setDelegate(&source);
    table->reloadData();
    advance(1);
    const ui::IndexPath row{0, 0};
    auto shown = std::dynamic_pointer_cast<IndexSeckillBlockCell>(table->cellForRowAtIndexPath(row));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(fields(*shown), "00 00 03");

    // The row is out of view for 2 s. On its return it is refilled with the same item and reads
    // the same deadline: 4 − 3 = 1 s, shown as 01.
    table->scrollRowOutOfView(row);
    advance(2);
    table->scrollRowIntoView(row);
    auto back = std::dynamic_pointer_cast<IndexSeckillBlockCell>(table->cellForRowAtIndexPath(row));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(fields(*back), "00 00 01");
    advance(5);
    EXPECT_EQ(recorder->timeOuts, 1);
    // The table was given raw pointers to the local `source`; both are cleared before the case
    // ends.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

TEST_F(IndexSeckillBlockCellTest, TapsReportTheItemOfTheirTileWhenThereIsOne) {
    auto cell = makeCell();
    auto button = [&](long tag) -> ui::Button& {
        return dynamic_cast<ui::Button&>(*cell->contentView().viewWithTag(tag));
    };
    // Counts of "0" with no deadline, so no timer runs during the taps.
    const Items two = {saleItem("0", "1", std::nullopt), tileItem("http://127.0.0.1:1/1.jpg")};
    const Items four = {saleItem("0", "1", std::nullopt), tileItem("http://127.0.0.1:1/1.jpg"),
                        tileItem("http://127.0.0.1:1/2.jpg"), tileItem("http://127.0.0.1:1/3.jpg")};
    // Filling four items, then two, checks that a refill clears tiles left without an item.
    cell->setDataArray(four);
    cell->setDataArray(two);
    // A tile without an item shows nothing of the floor shown before.
    EXPECT_TRUE(dynamic_cast<ui::ImageView&>(*cell->contentView().viewWithTag(5002)).imageAddress.empty());
    // All four buttons take taps, but only those with an item report: two taps, in button order.
    EXPECT_TRUE(button(2000).tap());
    EXPECT_TRUE(button(2001).tap());
    EXPECT_TRUE(button(2002).tap());
    EXPECT_TRUE(button(2003).tap());
    ASSERT_EQ(recorder->taps.size(), 2u);
    EXPECT_EQ(recorder->taps[0], two[0]);
    EXPECT_EQ(recorder->taps[1], two[1]);

    // Refilled with four, button 2002 hands on the third item, and tile 5003 shows the image named
    // 秒杀活动3.
    cell->setDataArray(four);
    EXPECT_TRUE(button(2002).tap());
    EXPECT_EQ(recorder->taps.back(), four[2]);
    EXPECT_EQ(dynamic_cast<ui::ImageView&>(*cell->contentView().viewWithTag(5003)).image()->name(),
              "秒杀活动3");
}

}  // namespace
