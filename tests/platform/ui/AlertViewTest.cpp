/*
 * Tests AlertView: how buttons are indexed with and without a cancel button, the static record of
 * shown alerts and which one is in front, and how taps reach the delegate. A shown alert stays in
 * the record after the test drops its own pointer. A tap tells the delegate and then closes the
 * alert, while dismissing in code tells nobody. TearDown clears the static record so alerts from
 * one test never show up in the next.
 */
#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// Records each tap as (tag, index) and checks the alert is still visible when the delegate runs.
struct Clicks : AlertViewDelegate {
    std::vector<std::pair<long, long>> taps;  // (tag, index)
    void clickedButtonAtIndex(AlertView& alert, long index) override {
        taps.emplace_back(alert.tag(), index);
        EXPECT_TRUE(alert.isVisible());  // told before the alert goes
    }
};

class AlertViewTest : public ::testing::Test {
  protected:
    void TearDown() override { AlertView::resetRecord(); }
    std::shared_ptr<Clicks> delegate = std::make_shared<Clicks>();
};

TEST_F(AlertViewTest, TheCancelButtonComesFirstAndTheDelegateHearsTheTappedIndex) {
    // The cancel title takes index 0 and the other titles follow. An index past the last button
    // gives an empty title.
    auto alert = AlertView::create("检测到新版本", "updateInfo", delegate, "忽略", {"更新"});
    alert->setTag(8000);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "忽略");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "更新");
    EXPECT_EQ(alert->buttonTitleAtIndex(2), "");
    alert->show();
    // The record keeps the shown alert alive, so frontAlert still finds it.
    alert.reset();  // the record keeps a shown alert

    auto front = AlertView::frontAlert();
    ASSERT_TRUE(front);
    // The description lists the tag, title and message, then the cancel title in parentheses and
    // the other titles in brackets.
    EXPECT_EQ(front->describe(), "[alert tag=8000] 检测到新版本 | updateInfo | (忽略) [更新]");
    // Index 2 is past the last button, so the tap is refused and the delegate hears nothing.
    EXPECT_FALSE(front->tapButtonAtIndex(2));
    EXPECT_TRUE(front->tapButtonWithTitle("更新"));
    EXPECT_EQ(delegate->taps, (std::vector<std::pair<long, long>>{{8000, 1}}));
    EXPECT_FALSE(front->isVisible());
    // After the tap the alert is hidden and no longer in front.
    EXPECT_EQ(AlertView::frontAlert(), nullptr);
    // A closed alert takes no more taps.
    EXPECT_FALSE(front->tapButtonAtIndex(0));
    EXPECT_EQ(delegate->taps.size(), 1u);
}

TEST_F(AlertViewTest, WithoutACancelButtonTheOtherButtonsStartAtZero) {
    auto alert = AlertView::create("检测到新版本", "updateInfo", delegate, std::nullopt, {"更新"});
    alert->setTag(8001);
    // -1 means there is no cancel button. addButtonWithTitle returns the new button's index, 1,
    // after the one at 0.
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_EQ(alert->addButtonWithTitle("稍后"), 1);
    alert->show();
    EXPECT_TRUE(alert->tapButtonAtIndex(0));
    EXPECT_EQ(delegate->taps, (std::vector<std::pair<long, long>>{{8001, 0}}));
}

TEST_F(AlertViewTest, ShownAlertsAreRecordedInOrderAndTheLastShownIsInFront) {
    auto first = AlertView::create("提示", "您的订单支付成功", {}, "确定");
    auto second = AlertView::create("187xxxx0000", std::nullopt, delegate, "呼叫", {"取消"});
    first->show();
    second->show();
    // Showing an alert that is already up does not record it a second time.
    second->show();  // already up: not recorded again
    ASSERT_EQ(AlertView::shownAlerts().size(), 2u);
    EXPECT_EQ(AlertView::shownAlerts()[0], first);
    EXPECT_EQ(AlertView::frontAlert(), second);
    // With no tag set, the description has no tag text. A missing message leaves an empty field
    // between the bars.
    EXPECT_EQ(second->describe(), "[alert] 187xxxx0000 |  | (呼叫) [取消]");

    // Without a delegate a tap only closes the alert; dismissing in code tells nobody.
    EXPECT_TRUE(first->tapButtonAtIndex(0));
    second->dismissWithClickedButtonIndex(0, true);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_TRUE(delegate->taps.empty());
    // Closing empties visibleAlerts, but shownAlerts still holds both alerts.
    EXPECT_EQ(AlertView::shownAlerts().size(), 2u);
}

TEST_F(AlertViewTest, ADelegateThatWentAwayIsNotCalled) {
    auto alert = AlertView::create("温馨提示", "确定要删除?", delegate, "取消", {"删除"});
    alert->show();
    // The alert does not keep the delegate alive: after this reset, a tap still closes the alert
    // without calling it.
    delegate.reset();
    EXPECT_TRUE(alert->tapButtonAtIndex(1));
    EXPECT_FALSE(alert->isVisible());
}

}  // namespace
}  // namespace platform::ui
