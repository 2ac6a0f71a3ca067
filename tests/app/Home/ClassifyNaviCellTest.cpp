/*
 * Checks the category grid cell. setDataArray turns each model into a button on the content view,
 * tagged 2000 plus its index and placed according to the main screen's width. A tap on a button is
 * passed to the delegate with that button as sender. TearDown resets Screen because each layout
 * case sets its own screen width.
 */
#include "app/Home/ClassifyNaviCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Home/ClassifyNaviCellDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::foundation::Screen;
using platform::ui::Button;
using vomo::ClassifyNaviCell;
using vomo::ClassifyNaviModel;

class Listener : public vomo::ClassifyNaviCellDelegate {
  public:
    // Records the tag of each tapped button, in the order the taps arrive.
    void classifyNaviCellBtnClick(Button& sender) override { tags.push_back(sender.tag); }
    std::vector<long> tags;
};

class ClassifyNaviCellTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        Screen::reset();
        LoopTest::TearDown();
    }

    // Titles are numbered by index, so a label can be matched to its entry.
    static std::vector<ClassifyNaviModel> entries(std::size_t count) {
        std::vector<ClassifyNaviModel> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            out[i].mTitle = "分类" + std::to_string(i);
            out[i].picUrl = "http://127.0.0.1:9/c" + std::to_string(i) + ".png";
        }
        return out;
    }

    // Keeps only Button subviews, in subview order, which the tests take as entry order.
    static std::vector<std::shared_ptr<Button>> buttons(ClassifyNaviCell& cell) {
        std::vector<std::shared_ptr<Button>> out;
        for (const auto& view : cell.contentView().subviews()) {
            if (auto button = std::dynamic_pointer_cast<Button>(view)) {
                out.push_back(button);
            }
        }
        return out;
    }
};

TEST_F(ClassifyNaviCellTest, LaysEntriesOutInLinesOfThreeOrFour) {
    struct Case {
        std::size_t count;
        double width;
        std::vector<double> xs;  // every entry's left edge
        std::vector<double> ys;
    };
    // Worked spacing: four 50-wide buttons on 375 leave 175 for 8 half-gaps, so the first x is
    // 21.875 with a step of 93.75. Three per line leave 225 / 6 = 37.5 with a step of 125. On 320,
    // three per line give 28.33 and a step of about 106.67.
    const double w375four = (375.0 - 200) / 8;
    const double w375three = (375.0 - 150) / 6;
    // Three and four entries fill one line. Five entries use lines of three and seven use lines of
    // four, and the second line sits at y 99 = 17 + 65 + 17.
    const std::vector<Case> cases = {
        {3, 320, {28.33, 135, 241.67}, {17, 17, 17}},
        {4, 375, {w375four, w375four + 93.75, w375four + 187.5, w375four + 281.25}, {17, 17, 17, 17}},
        {5,
         375,
         {w375three, w375three + 125, w375three + 250, w375three, w375three + 125},
         {17, 17, 17, 99, 99}},
        {7,
         375,
         {w375four, w375four + 93.75, w375four + 187.5, w375four + 281.25, w375four, w375four + 93.75,
          w375four + 187.5},
         {17, 17, 17, 17, 99, 99, 99}},
    };
    for (const Case& c : cases) {
        Screen::setMain({c.width, 667, 2});
        ClassifyNaviCell cell;
        cell.setDataArray(entries(c.count));
        const auto made = buttons(cell);
        ASSERT_EQ(made.size(), c.count) << c.count;
        for (std::size_t i = 0; i < c.count; ++i) {
            const auto frame = made[i]->frame();
            // The tolerance of 0.005 covers expected x values that are rounded to hundredths.
            EXPECT_NEAR(frame.x(), c.xs[i], 0.005) << c.count << " entry " << i;
            EXPECT_EQ(frame.y(), c.ys[i]) << c.count << " entry " << i;
            EXPECT_EQ(frame.width(), 50);
            EXPECT_EQ(frame.height(), 65);
            EXPECT_EQ(made[i]->tag, 2000 + static_cast<long>(i));
        }
    }
}

TEST_F(ClassifyNaviCellTest, AnEntryShowsItsTitleAndReportsItsButton) {
    ClassifyNaviCell cell;
    auto listener = std::make_shared<Listener>();
    cell.delegate = listener;
    cell.setDataArray(entries(3));
    const auto made = buttons(cell);
    ASSERT_EQ(made.size(), 3u);
    bool titled = false;
    for (const auto& view : made[1]->subviews()) {
        if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
            // The last label found decides the result, and it must match both the title and the
            // frame.
            titled = label->text() == "分类1" && label->frame() == platform::ui::Rect(0, 54, 50, 15);
        }
    }
    EXPECT_TRUE(titled);
    // Taps are sent out of order to show that tags are reported in tap order, not entry order.
    made[2]->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
    made[0]->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
    EXPECT_EQ(listener->tags, (std::vector<long>{2002, 2000}));

    // Without a delegate a tap goes nowhere.
    listener.reset();
    // Releases the test's handle on the listener, then taps; the test only requires that this tap
    // goes through without a listener to record it.
    made[1]->sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
}

}  // namespace
