/*
 * Tests the share panel loaded from the QKQKUMShareView nib. After layout its two drawn buttons
 * are rounded, and each tap reports the button's tag to whatever delegate is set at that moment.
 * The fixture registers the nib before loading its first object and removes all nibs after each
 * test.
 */
#include "app/Common/QKQKUMShareView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Common/QKQKUMShareViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"

namespace {

using vomo::QKQKUMShareView;

struct ShareRecorder : vomo::QKQKUMShareViewDelegate {
    std::vector<long> tags;
    void QKQKUMShareViewBtnClick(platform::ui::Button& sender) override { tags.push_back(sender.tag); }
};

class QKQKUMShareViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QKQKUMShareView::registerNib();
        panel = platform::ui::Nib::firstObjectOfNib<QKQKUMShareView>("QKQKUMShareView");
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { platform::ui::Nib::removeAll(); }

    std::shared_ptr<QKQKUMShareView> panel;
};

TEST_F(QKQKUMShareViewTest, DrawnButtonsAreRoundedAndReportTheirTagOnce) {
    // Laying out twice checks that repeated layout does not hook a button up twice: each tap still
    // reports its tag exactly once, 10000 then 10001.
    panel->layoutIfNeeded();
    panel->setNeedsLayout();
    panel->layoutIfNeeded();
    for (const auto& button : {panel->shareFriendBtn, panel->shareFriendCircleBtn}) {
        EXPECT_EQ(button->layer().cornerRadius, 4);
        EXPECT_TRUE(button->layer().masksToBounds);
    }
    auto recorder = std::make_shared<ShareRecorder>();
    panel->delegate = recorder;
    EXPECT_TRUE(panel->shareFriendBtn->tap());
    EXPECT_TRUE(panel->shareFriendCircleBtn->tap());
    EXPECT_EQ(recorder->tags, (std::vector<long>{10000, 10001}));
    ASSERT_NE(panel->shareFriendImageView, nullptr);
}

TEST_F(QKQKUMShareViewTest, TapsWithoutADelegateGoNowhere) {
    panel->layoutIfNeeded();
    auto recorder = std::make_shared<ShareRecorder>();
    panel->delegate = recorder;
    // The two taps below run first with the delegate released and then with it cleared. Only the
    // tap made after a new delegate is set reaches it.
    recorder.reset();
    panel->shareFriendBtn->tap();
    panel->delegate.reset();
    panel->shareFriendCircleBtn->tap();
    auto later = std::make_shared<ShareRecorder>();
    panel->delegate = later;
    panel->shareFriendBtn->tap();
    EXPECT_EQ(later->tags, (std::vector<long>{10000}));
}

}  // namespace
