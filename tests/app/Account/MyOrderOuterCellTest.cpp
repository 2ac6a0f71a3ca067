/*
 * Drives the order row and the centre's two-button row directly, without a table: each cell is
 * built from its interface-file name, woken, given one Recorder as delegate, and tapped so the
 * recorded tags show which buttons reported and in what order.
 */
#include "app/Account/MyOrderOuterCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Account/MyMelaTableViewCell1.h"
#include "app/Account/MyMelaTableViewCell1Delegate.h"
#include "app/Account/MyOrderOuterCellDelegate.h"
#include "platform/ui/Button.h"

namespace {

// Implements both delegate interfaces by appending the sender's tag, so one list captures calls
// from either cell.
struct Recorder : vomo::MyOrderOuterCellDelegate, vomo::MyMelaTableViewCell1Delegate {
    std::vector<long> tags;
    void myOrderOuterCellBtnClick(platform::ui::Button& sender) override { tags.push_back(sender.tag); }
    void myMelaTableViewCell1BtnClick(platform::ui::Button& sender) override { tags.push_back(sender.tag); }
};

// The button rows tag their buttons when the interface file wakes them and report each tap once.
TEST(ButtonRowCellsTest, AwakenedRowsReportTheirTaggedButtons) {
    auto recorder = std::make_shared<Recorder>();

    vomo::MyOrderOuterCell orders("MyOrderOuterCell");
    orders.awakeFromNib();
    // Waking twice still gives one report per tap with tags 1000 to 1002.
    orders.awakeFromNib();
    orders.delegate = recorder;
    for (const auto& button : {orders.btn1, orders.btn2, orders.btn3}) {
        button->tap();
    }
    EXPECT_EQ(recorder->tags, (std::vector<long>{1000, 1001, 1002}));

    recorder->tags.clear();
    vomo::MyMelaTableViewCell1 centre("MyMelaTableViewCell1");
    centre.awakeFromNib();
    centre.delegate = recorder;
    centre.leftBtn->tap();
    centre.rightBtn->tap();
    EXPECT_EQ(recorder->tags, (std::vector<long>{9999, 10000}));

    // A delegate that went hears nothing.
    centre.delegate.reset();
    centre.leftBtn->tap();
    EXPECT_EQ(recorder->tags.size(), 2u);
}

}  // namespace
