/*
 * Tests the stepper control: a tagged reduce button and a tagged add button on either side of a
 * label and a number-pad text field, a keyboard bar with cancel and done buttons, and reports to a
 * delegate. Recorder turns each delegate call into one string, so a case can compare the whole
 * ordered sequence of reports. The fixture attaches Recorder in SetUp. TearDown ends any open
 * typing and resets the main screen, so no state reaches the next test. The edit helper runs one
 * keyboard session: it sets the start text, taps to begin typing (which reports "up"), clears the
 * field, types, then presses done or cancel.
 */
#include "app/Mall/QKB2CCustomStepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/VomoCustomStepperDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;
using vomo::QKB2CCustomStepper;

// Records every report as one line, so a case compares the whole sequence.
class Recorder : public vomo::VomoCustomStepperDelegate {
  public:
    std::vector<std::string> reports;
    void VomoCustomStepperBtnClick(platform::ui::Button& button,
                                   const platform::ui::TouchEvent& event) override {
        // The suffix tells whether the forwarded touch event's view is the tapped button itself;
        // every tap in these cases expects "on it".
        reports.push_back("tap " + std::to_string(button.tag) +
                          (event.view == &button ? " on it" : " elsewhere"));
    }
    void VomoCustomStepperTFDoneClick(platform::ui::TextField& field) override {
        reports.push_back("done " + field.text());
    }
    void VomoCustomStepperMoveView(bool up, platform::ui::TextField& field) override {
        reports.push_back(std::string(up ? "up " : "down ") + field.text());
    }
};

class QKB2CCustomStepperTest : public vomo::test::LoopTest {
  protected:
    // The stepper member is already built by its initialiser when SetUp runs, so the delegate can
    // be set right after the base SetUp.
    void SetUp() override {
        LoopTest::SetUp();
        stepper->delegate = &recorder;
    }
    void TearDown() override {
        // Ends typing that a failed case may have left open. The Screen reset undoes setMain calls
        // such as the one in the keyboard bar test.
        stepper->tTextF->forceResignFirstResponder();
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    /// Begins typing on a field showing `start`, replaces the text by `typed` and presses "完成" or "取消".
    void edit(const std::string& start, const std::string& typed, bool done) {
        // The start text is set before the tap because beginning to type records it as
        // previousTextFStr, which cancel restores and DoneAndCancelRules checks.
        stepper->tTextF->setText(start);
        ASSERT_TRUE(stepper->tTextF->tap());
        // Deleting back to empty makes `typed` replace the start text instead of being appended to
        // it.
        while (!stepper->tTextF->text().empty())
            stepper->tTextF->deleteBackward();
        stepper->tTextF->typeText(typed);
        (done ? stepper->doneButton() : stepper->cancelButton())
            .sendActionsForControlEvents(Control::TouchUpInside);
    }

    Recorder recorder;
    // Every test gets a fresh 120 by 30 stepper.
    std::shared_ptr<QKB2CCustomStepper> stepper = QKB2CCustomStepper::create(Rect(0, 0, 120, 30));
};

TEST_F(QKB2CCustomStepperTest, NewStepperShowsOneTwiceInABorderedBox) {
    EXPECT_EQ(stepper->tLabel->text(), "1");
    EXPECT_EQ(stepper->tTextF->text(), "1");
    EXPECT_EQ(stepper->buttonWidth, 32);
    EXPECT_EQ(stepper->reduceBtn->tag, 201);
    EXPECT_EQ(stepper->addBtn->tag, 202);
    EXPECT_EQ(stepper->reduceBtn->currentImage()->name(), "qkb2c_stepperReduce");
    EXPECT_EQ(stepper->addBtn->currentImage()->name(), "qkb2c_stepperAdd");
    EXPECT_EQ(stepper->addImgView, nullptr);
    EXPECT_EQ(stepper->reduceImgView, nullptr);
    // The expected subview order puts the text field last, above the label that shares its frame.
    const std::vector<platform::ui::View*> order = {stepper->reduceBtn.get(), stepper->addBtn.get(),
                                                    stepper->tLabel.get(), stepper->tTextF.get()};
    ASSERT_EQ(stepper->subviews().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(stepper->subviews()[i].get(), order[i]) << i;
    EXPECT_EQ(stepper->layer().backgroundColor, Color::whiteColor());
    EXPECT_EQ(stepper->layer().cornerRadius, 4);
    EXPECT_EQ(stepper->layer().borderColor, Color::colorWithWhite(0.85, 1));
    EXPECT_TRUE(stepper->layer().shouldRasterize);
    // This scale is 2 on the default screen and 3 on the wider screen set in the next test.
    EXPECT_EQ(stepper->layer().rasterizationScale, 2);
    EXPECT_EQ(stepper->tTextF->keyboardType, platform::ui::KeyboardType::NumberPad);
    EXPECT_EQ(stepper->tTextF->inputAccessoryView, stepper->accessoryBar());
    // Paste is refused, so text comes only from the number pad and the typeText calls.
    EXPECT_FALSE(stepper->canPerformAction("paste:"));
}

TEST_F(QKB2CCustomStepperTest, KeyboardBarSpansTheScreenWithCancelThenDone) {
    platform::foundation::Screen::setMain(platform::foundation::Screen::iPhone6Plus());
    auto wide = QKB2CCustomStepper::create(Rect(0, 0, 150, 30));
    // The bar takes the screen's full 414 width and a height of 40, whatever the stepper's own
    // width of 150.
    EXPECT_EQ(wide->accessoryBar()->frame(), Rect(0, 0, 414, 40));
    ASSERT_EQ(wide->accessoryBar()->subviews().size(), 2u);
    EXPECT_EQ(wide->accessoryBar()->subviews()[0].get(), &wide->cancelButton());
    EXPECT_EQ(wide->cancelButton().frame(), Rect(0, 8, 70, 26));
    EXPECT_EQ(wide->cancelButton().currentTitle(), "取消");
    // Done sits at screen width minus 65, which is 349 here, with the same 70 by 26 size as
    // cancel.
    EXPECT_EQ(wide->doneButton().frame(), Rect(414 - 65, 8, 70, 26));
    EXPECT_EQ(wide->doneButton().currentTitle(), "完成");
    EXPECT_EQ(wide->layer().rasterizationScale, 3);
}

TEST_F(QKB2CCustomStepperTest, LayoutFollowsTheWidthAndTheButtonWidth) {
    struct Case {
        double width;
        double buttonWidth;
        double middle;
        double addX;
    };
    // In each case middle is width minus two button widths and addX is width minus one: 120 and 32
    // give 56 and 88; 150 and 40 give 70 and 110.
    const Case cases[] = {{120, 32, 56, 88}, {150, 32, 86, 118}, {150, 40, 70, 110}};
    for (const Case& c : cases) {
        auto s = QKB2CCustomStepper::create(Rect(5, 5, c.width, 30));
        // A buttonWidth changed after create takes effect on the next layout pass.
        s->buttonWidth = c.buttonWidth;
        s->layoutIfNeeded();
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.buttonWidth));
        // Frames are relative to the stepper, so the (5, 5) origin passed to create does not show
        // up in them.
        EXPECT_EQ(s->reduceBtn->frame(), Rect(0, 0, c.buttonWidth, 30));
        EXPECT_EQ(s->tLabel->frame(), Rect(c.buttonWidth, 0, c.middle, 30));
        EXPECT_EQ(s->tTextF->frame(), Rect(c.buttonWidth, 0, c.middle, 30));
        EXPECT_EQ(s->addBtn->frame(), Rect(c.addX, 0, c.buttonWidth, 30));
    }
    // Every pass reads the size again.
    stepper->layoutIfNeeded();
    stepper->setFrame(Rect(0, 0, 150, 30));
    stepper->setNeedsLayout();
    stepper->layoutIfNeeded();
    EXPECT_EQ(stepper->addBtn->frame(), Rect(118, 0, 32, 30));
}

TEST_F(QKB2CCustomStepperTest, ButtonTapsReportTheButtonAndTheTouchAndLeaveTheNumber) {
    stepper->reduceBtn->tap();
    stepper->addBtn->tap();
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"tap 201 on it", "tap 202 on it"}));
    // The buttons only report. The stepper itself leaves the number at "1".
    EXPECT_EQ(stepper->tTextF->text(), "1");
}

TEST_F(QKB2CCustomStepperTest, DoneAndCancelRules) {
    struct Case {
        std::string start;
        std::string typed;
        bool done;  // "完成", else "取消"
        std::string shown;
        bool stillTyping;
        std::vector<std::string> reports;  // after "up <start>"
    };
    // Done on an empty field or on "0" reports nothing and keeps the text. "00" is not treated
    // like "0" and is reported. Cancel always shows the start text again and reports only "down".
    const std::vector<Case> cases = {
        {"1", "", true, "", true, {}},
        {"1", "0", true, "0", true, {}},
        {"1", "00", true, "00", true, {"done 00", "down 00"}},
        // Done leaves ending the typing to the delegate.
        {"1", "3", true, "3", true, {"done 3", "down 3"}},
        {"5", "7", false, "5", false, {"down 5"}},
        {"5", "5", false, "5", false, {"down 5"}},
        // Cancel on a number nobody can confirm also brings the old one back and ends the typing.
        {"5", "", false, "5", false, {"down 5"}},
        {"5", "0", false, "5", false, {"down 5"}},
    };
    for (const Case& c : cases) {
        recorder.reports.clear();
        edit(c.start, c.typed, c.done);
        // Each case's reports begin with the "up" that the tap in edit produces.
        std::vector<std::string> expected{"up " + c.start};
        expected.insert(expected.end(), c.reports.begin(), c.reports.end());
        EXPECT_EQ(recorder.reports, expected) << c.start << "->" << c.typed << (c.done ? " 完成" : " 取消");
        EXPECT_EQ(stepper->tTextF->text(), c.shown);
        EXPECT_EQ(stepper->tTextF->isEditing(), c.stillTyping);
        // The recorded start survives either button, even after done confirmed a new number such
        // as "3".
        EXPECT_EQ(stepper->previousTextFStr, c.start);
        // Done leaves the field editing, so each case ends the typing itself before the next edit.
        stepper->tTextF->forceResignFirstResponder();
    }
}

// Return and a touch ending on the stepper both stop typing. Only the "up" from each tap reaches
// the delegate, with no "down".
TEST_F(QKB2CCustomStepperTest, ReturnKeyAndATouchOnTheControlEndTypingWithoutAReport) {
    stepper->tTextF->tap();
    stepper->tTextF->pressReturn();
    EXPECT_FALSE(stepper->tTextF->isEditing());
    stepper->tTextF->tap();
    stepper->touchesEnded();
    EXPECT_FALSE(stepper->tTextF->isEditing());
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"up 1", "up 1"}));
}

// The base delegate with no overrides and a null delegate must give the same results. Recorder is
// replaced, so it must stay empty.
TEST_F(QKB2CCustomStepperTest, DelegateThatAnswersNothingAndNoDelegateChangeNothing) {
    vomo::VomoCustomStepperDelegate silent;
    for (vomo::VomoCustomStepperDelegate* delegate :
         {&silent, static_cast<vomo::VomoCustomStepperDelegate*>(nullptr)}) {
        stepper->delegate = delegate;
        stepper->tTextF->setText("1");
        stepper->addBtn->tap();
        stepper->reduceBtn->tap();
        EXPECT_EQ(stepper->tTextF->text(), "1");
        edit("4", "6", true);
        EXPECT_EQ(stepper->tTextF->text(), "6");
        // Cancel pressed after done, while the field is still editing, brings back "4", the text
        // at the start of typing, not the "6" that done accepted.
        stepper->cancelButton().sendActionsForControlEvents(Control::TouchUpInside);
        EXPECT_EQ(stepper->tTextF->text(), "4");
        EXPECT_FALSE(stepper->tTextF->isEditing());
    }
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(QKB2CCustomStepperTest, ColoursReachTheControlAndAllFourParts) {
    const Color red = Color::redColor();
    const Color tint = Color::colorWithRGB255(250, 240, 230);
    stepper->setStepperBorderColor(red);
    stepper->setStepperbackgroundColor(tint);
    EXPECT_EQ(stepper->stepperBorderColor(), red);
    EXPECT_EQ(stepper->stepperbackgroundColor(), tint);
    // Each element is cast to const View* so that the braced list has a single element type.
    for (const platform::ui::View* part : {static_cast<const platform::ui::View*>(stepper.get()),
                                           static_cast<const platform::ui::View*>(stepper->reduceBtn.get()),
                                           static_cast<const platform::ui::View*>(stepper->addBtn.get()),
                                           static_cast<const platform::ui::View*>(stepper->tLabel.get()),
                                           static_cast<const platform::ui::View*>(stepper->tTextF.get())}) {
        EXPECT_EQ(part->layer().borderColor, red) << part->className();
        EXPECT_EQ(part->layer().backgroundColor, tint) << part->className();
    }
}

}  // namespace
