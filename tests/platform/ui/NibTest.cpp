/*
 * Checks that a registered nib factory builds fresh, awoken views on every load, and that an
 * unknown nib name is logged and yields nothing. SetUp clears the shared wake record and registers
 * a factory that returns a bottom bar with its outlets added as subviews, followed by a plain
 * view. TearDown removes every registration so no factory carries over into the next test.
 */
#include "platform/ui/Nib.h"

#include <gtest/gtest.h>

#include "platform/foundation/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform::ui {
namespace {

// Each awakeFromNib appends here; SetUp clears it so a test sees only the wakes from its own
// loads.
std::vector<std::string> wakeOrder;

class WakingLabel : public Label {
  public:
    void awakeFromNib() override { wakeOrder.push_back("label"); }
};

/// A bottom bar with outlets, styled once it is awake.
class BottomBar : public View {
  public:
    std::shared_ptr<WakingLabel> totalPriceLbl = std::make_shared<WakingLabel>();
    std::shared_ptr<Button> confirmBtn = Button::create();
    void awakeFromNib() override {
        wakeOrder.push_back("bar");
        // The tag lets the test reach the button with viewWithTag, which shows that the bar's
        // awakeFromNib ran on the loaded object.
        confirmBtn->tag = 10007;
    }
};

class NibTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wakeOrder.clear();
        Nib::registerNib("BottomBarView", [] {
            auto bar = std::make_shared<BottomBar>();
            bar->addSubview(bar->totalPriceLbl);
            bar->addSubview(bar->confirmBtn);
            // Two top-level objects, so loadNibNamed returns 2 while firstObjectOfNib<BottomBar>
            // takes the first, the bar.
            return Nib::Objects{bar, View::create()};
        });
    }
    void TearDown() override { Nib::removeAll(); }
};

TEST_F(NibTest, LoadingMakesNewAwakeViewsEachTime) {
    auto bar = Nib::firstObjectOfNib<BottomBar>("BottomBarView");
    ASSERT_TRUE(bar);
    // The label, a subview, is expected to wake before the bar that contains it.
    EXPECT_EQ(wakeOrder, (std::vector<std::string>{"label", "bar"}));
    EXPECT_EQ(bar->viewWithTag(10007), bar->confirmBtn.get());
    // A second load calls the factory again and gives a new bar, not the one handed out before.
    EXPECT_NE(Nib::firstObjectOfNib<BottomBar>("BottomBarView"), bar);
    EXPECT_EQ(Nib::loadNibNamed("BottomBarView").size(), 2u);
    // The first object of another class is not handed out as a bottom bar.
    EXPECT_EQ(Nib::firstObjectOfNib<Label>("BottomBarView"), nullptr);
}

TEST_F(NibTest, AnUnknownFileIsLoggedAndGivesNothing) {
    foundation::LogCapture log;
    EXPECT_TRUE(Nib::loadNibNamed("NoSuchViewFile").empty());
    EXPECT_EQ(Nib::firstObjectOfNib<View>("NoSuchViewFile"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchViewFile"));
}

}  // namespace
}  // namespace platform::ui
