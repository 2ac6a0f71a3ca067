/*
 * Tests the history coupon list on the shared coupon list fixture. It replies with four coupons,
 * each in its own section, with states 1, 2 and 4 and one without a state, then checks each row's
 * button title, row height and fixed labels, and that tapping the buttons pushes nothing.
 */
#include "app/Promotion/O2OHistoryCouponVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/app/Promotion/CouponListFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;

class O2OHistoryCouponVCTest : public vomo::test::CouponListFixture {};

TEST_F(O2OHistoryCouponVCTest, RowsAreMarkedByStateAndOtherStatesKeepTheRowsTitle) {
    const json rows =
        json::array({couponRow("甲", {{"couponsState", 1}}), couponRow("乙", {{"couponsState", 2}}),
                     couponRow("丙", {{"couponsState", 4}}), couponRow("丁")});
    // couponRow is given no state for the fourth coupon, and the field is then erased so that it
    // is absent from the reply.
    json absent = rows;
    absent[3].erase("couponsState");
    server.replyOnce(kMyCouponsPath, jsonp(couponsPage(1, absent)));
    auto screen = open(true);
    EXPECT_EQ(listAsked(), std::vector<std::string>{"1 1 10"});
    EXPECT_EQ(screen->title(), "历史优惠券");
    auto fresh = std::make_shared<vomo::O2ONearbyCouponsVCCell>();
    // A new cell's own button title is what states 4 and absent must keep, while 1 and 2 get their
    // own titles.
    const auto layoutTitle = fresh->clickBtn->titleForState(ui::Control::Normal);
    const std::vector<std::optional<std::string>> titles = {"已使用", "已过期", layoutTitle, layoutTitle};
    for (long section = 0; section < 4; ++section) {
        SCOPED_TRACE(section);
        auto& cell = dynamic_cast<vomo::O2ONearbyCouponsVCCell&>(
            *screen->mTableView->cellForRowAtIndexPath(IndexPath{section, 0}));
        EXPECT_EQ(cell.clickBtn->titleForState(ui::Control::Normal),
                  titles[static_cast<std::size_t>(section)]);
        EXPECT_EQ(screen->mTableView->rectForRowAtIndexPath(IndexPath{section, 0}).height(), 125);
        // The history's columns: the shop text where the centre puts the category.
        EXPECT_EQ(cell.limitUseDescLbl->text(), "限本店使用");
        EXPECT_EQ(cell.limitKindLbl->text(), "全部品类");
        cell.clickBtn->tap();
    }
    // After all four taps and a settle, the stack still holds only the root and the history
    // screen.
    settle();
    EXPECT_EQ(stackNames(3), (std::vector<std::string>{"ViewController", "O2OHistoryCouponVC"}))
        << "the rows' buttons lead nowhere";
}

}  // namespace
