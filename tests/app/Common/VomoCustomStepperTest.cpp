/*
 * Tests a quantity stepper made of minus and plus buttons around a number field, plus a larger
 * invisible hit area over the plus button. Taps and the field's keyboard toolbar are reported to a
 * delegate, recorded here as text lines. The stepper never changes the number on a button tap; the
 * delegate is expected to. The fixture wires the delegate after the base setup, and resigns the
 * field on teardown so editing state does not carry over.
 */
#include "app/Common/VomoCustomStepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/VomoCustomStepperDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Rect;

// Records every report as one line, so a case can compare the whole sequence.
class Recorder : public vomo::VomoCustomStepperDelegate {
  public:
    std::vector<std::string> reports;
    void VomoCustomStepperBtnClick(platform::ui::Button& button) override {
        reports.push_back("tap " + std::to_string(button.tag));
    }
    void VomoCustomStepperTFDoneClick(platform::ui::TextField& field) override {
        reports.push_back("done " + field.text());
    }
    void VomoCustomStepperMoveView(bool up, platform::ui::TextField& field) override {
        reports.push_back(std::string(up ? "up " : "down ") + field.text());
    }
};

class VomoCustomStepperTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        stepper->delegate = &recorder;
    }
    void TearDown() override {
        stepper->tTextF->forceResignFirstResponder();
        LoopTest::TearDown();
    }
    Recorder recorder;
    // The stepper is built when the fixture is constructed, so its default layout is already in
    // place before SetUp runs.
    std::shared_ptr<vomo::VomoCustomStepper> stepper = vomo::VomoCustomStepper::create(Rect(0, 0, 130, 35));
};

TEST_F(VomoCustomStepperTest, DefaultLayoutPutsTheHitAreaOverThePlusButton) {
    EXPECT_EQ(stepper->tTextF->text(), "1");
    EXPECT_EQ(stepper->reduceBtn->frame(), Rect(10, 7, 30, 35));
    EXPECT_EQ(stepper->tTextF->frame(), Rect(47, 7, 56, 35));
    EXPECT_EQ(stepper->addBtn->frame(), Rect(80, 7, 30, 35));
    EXPECT_EQ(stepper->reduceImgView->frame(), Rect(11, 14, 16, 2));
    EXPECT_EQ(stepper->addImgView->frame(), Rect(13, 7, 16, 16));
    // The hit area is the last subview and is wider (50 × 50) than the plus button, so hitTest
    // returns it for touches over the plus area.
    EXPECT_EQ(stepper->subviews().back(), stepper->addHitBtn);
    EXPECT_EQ(stepper->addHitBtn->frame(), Rect(80, 0, 50, 50));
    EXPECT_EQ(stepper->tTextF->keyboardType, platform::ui::KeyboardType::NumberPad);
    // The done button's x is measured against a 375 wide screen, not against the stepper.
    EXPECT_EQ(stepper->doneButton().frame(), Rect(375 - 65, 3, 70, 26));
    // A tap in the plus area lands on the hit area, not on the plus button under it.
    EXPECT_EQ(stepper->hitTest({95, 20}), stepper->addHitBtn.get());
}

TEST_F(VomoCustomStepperTest, CompactLayoutIs114By26) {
    // Type 1 shrinks the frame to 114 × 26. The hit area keeps its default frame. Type 2 leaves
    // the frame unchanged.
    stepper->setType(1);
    EXPECT_EQ(stepper->frame(), Rect(0, 0, 114, 26));
    EXPECT_EQ(stepper->tTextF->frame(), Rect(32, 0, 50, 26));
    EXPECT_EQ(stepper->reduceBtn->frame(), Rect(0, 0, 35, 26));
    EXPECT_EQ(stepper->addBtn->frame(), Rect(79, 0, 35, 26));
    EXPECT_EQ(stepper->addImgView->frame(), Rect(11, 5, 16, 16));
    EXPECT_EQ(stepper->reduceImgView->frame(), Rect(9, 12, 16, 2));
    EXPECT_EQ(stepper->addHitBtn->frame(), Rect(80, 0, 50, 50));
    auto other = vomo::VomoCustomStepper::create(Rect(0, 0, 130, 35));
    other->setType(2);
    EXPECT_EQ(other->frame(), Rect(0, 0, 130, 35));
}

TEST_F(VomoCustomStepperTest, ButtonTapsReportTheButtonAndLeaveTheNumber) {
    stepper->reduceBtn->tap();
    stepper->addHitBtn->tap();
    // Minus reports tag 201 and the plus hit area reports 202, and neither changes the text.
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"tap 201", "tap 202"}));
    EXPECT_EQ(stepper->tTextF->text(), "1");
}

TEST_F(VomoCustomStepperTest, DoneAndCancelRules) {
    struct Case {
        std::string start;
        std::string typed;  // replaces the whole text
        bool done;          // "完成", else "取消"
        std::string shown;
        bool stillTyping;
        std::vector<std::string> reports;  // after "up <start>"
    };
    // Done with a value that is neither "0" nor empty reports done and then down. Done with "0" or
    // empty reports nothing. Cancel restores the starting text and ends editing. Cancel on "0" or
    // empty instead sets "1" and keeps editing, without reporting.
    const std::vector<Case> cases = {
        {"3", "12", true, "12", true, {"done 12", "down 12"}},
        {"3", "0", true, "0", true, {}},
        {"3", "", true, "", true, {}},
        {"3", "5", false, "3", false, {"down 3"}},
        {"3", "3", false, "3", false, {"down 3"}},
        {"3", "0", false, "1", true, {}},
        {"3", "", false, "1", true, {}},
    };
    for (const Case& c : cases) {
        stepper->tTextF->setText(c.start);
        recorder.reports.clear();
        // Beginning to edit always reports "up" with the text as it stood.
        ASSERT_TRUE(stepper->tTextF->tap());
        // The text is removed one character at a time, so each deletion goes through the field's
        // editing path before the new text is typed.
        while (!stepper->tTextF->text().empty())
            stepper->tTextF->deleteBackward();
        stepper->tTextF->typeText(c.typed);
        (c.done ? stepper->doneButton() : stepper->cancelButton())
            .sendActionsForControlEvents(platform::ui::Control::TouchUpInside);
        std::vector<std::string> expected{"up " + c.start};
        expected.insert(expected.end(), c.reports.begin(), c.reports.end());
        EXPECT_EQ(recorder.reports, expected) << c.start << "->" << c.typed << (c.done ? " 完成" : " 取消");
        EXPECT_EQ(stepper->tTextF->text(), c.shown);
        EXPECT_EQ(stepper->tTextF->isEditing(), c.stillTyping);
        // Editing is forced to end so the next case starts with a fresh tap.
        stepper->tTextF->forceResignFirstResponder();
    }
}

TEST_F(VomoCustomStepperTest, ReturnKeyAndTouchEndTypingSilently) {
    stepper->tTextF->tap();
    stepper->tTextF->pressReturn();
    EXPECT_FALSE(stepper->tTextF->isEditing());
    stepper->tTextF->tap();
    stepper->touchesEnded();
    EXPECT_FALSE(stepper->tTextF->isEditing());
    // Only the two "up" reports appear, because ending by return or by a touch reports no "down".
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"up 1", "up 1"}));
}

}  // namespace
