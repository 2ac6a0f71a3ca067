/*
 * Checks IndexSeckillCell, which counts down the first item of its array on the test loop. After
 * awakeFromNib its labels exist, a 2000 ms count shows 02 and its end is reported once. seckillFuc
 * stops a restarted count where it stands.
 */
#include "app/Home/IndexSeckillCell.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Home/IndexSeckillCellDelegate.h"
#include "app/Models/FloorCellData.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"

namespace {

struct SeckillRecorder : vomo::IndexSeckillCellDelegate {
    int timeOuts = 0;
    void seckillIndexTimeOut() override { ++timeOuts; }
};

class IndexSeckillCellTest : public vomo::test::LoopTest {};

TEST_F(IndexSeckillCellTest, CountsTheFirstItemAndStopsWhenAsked) {
    vomo::IndexSeckillCell cell;
    cell.awakeFromNib();
    EXPECT_TRUE(cell.hourLabel->clipsToBounds());
    auto recorder = std::make_shared<SeckillRecorder>();
    cell.delegate = recorder;
    auto item = std::make_shared<vomo::FloorCellData>();
    item->timeRemain = "2000";
    cell.setActiveTimeArray({item});
    EXPECT_EQ(cell.secLabel->text(), "02");
    advance(3);
    EXPECT_EQ(cell.secLabel->text(), "00");
    EXPECT_EQ(recorder->timeOuts, 1);

    // An item with no deadline starts again from 2 s on refill; seckillFuc then freezes it at 01
    // with no further report.
    cell.setActiveTimeArray({item});
    advance(1);
    cell.seckillFuc();
    advance(5);
    EXPECT_EQ(cell.secLabel->text(), "01");
    EXPECT_EQ(recorder->timeOuts, 1);
}

}  // namespace
