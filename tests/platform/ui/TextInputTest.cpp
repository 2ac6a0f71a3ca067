/*
 * Tests how text fields, text views and search bars work with the shared keyboard, checking the
 * exact order of delegate calls, control actions and notifications. The fixture's Recorder is the
 * delegate of two fields built in SetUp and also observes editing and keyboard notifications, so
 * one log interleaves all three sources in the order they happen. Each test drains that log with
 * take() and compares whole sequences. Will-show and will-hide arrive at once, but did-show and
 * did-hide only after a loop turn. SetUp fixes the screen and keyboard height so the keyboard
 * frame numbers are predictable, and TearDown restores the defaults.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

using foundation::NotificationCenter;

/// Records delegate calls, actions and notifications in one log.
class Recorder : public TextFieldDelegate {
  public:
    std::vector<std::string> log;
    bool allowBegin = true;
    bool allowEnd = true;
    std::string refuse;  // characters refused by shouldChange

    Recorder() {
        for (auto name : {TextField::TextDidBeginEditingNotification, TextField::TextDidChangeNotification,
                          TextField::TextDidEndEditingNotification, Keyboard::WillShowNotification,
                          Keyboard::DidShowNotification, Keyboard::WillHideNotification,
                          Keyboard::DidHideNotification, TextView::TextDidChangeNotification}) {
            // Each observer's callback captures this and writes into the same log as the delegate
            // methods; the tokens are kept in the recorder.
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const foundation::Notification& n) {
                    std::string line(n.name());
                    if (n.name() == Keyboard::WillShowNotification) {
                        // The end frame is read as an array whose index 1 is y and index 3 is
                        // height: with a 568-point screen and a 258-point keyboard, y is 568 - 258
                        // = 310.
                        const auto& frame = n.userInfo()[std::string(Keyboard::FrameEndUserInfoKey)];
                        line += " y=" + std::to_string(frame[1].get<int>()) +
                                " h=" + std::to_string(frame[3].get<int>());
                    }
                    log.push_back(line);
                }));
        }
    }
    bool textFieldShouldBeginEditing(TextField& f) override {
        log.push_back("shouldBegin " + std::to_string(f.tag));
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField& f) override {
        log.push_back("didBegin " + std::to_string(f.tag));
    }
    bool textFieldShouldEndEditing(TextField& f) override {
        log.push_back("shouldEnd " + std::to_string(f.tag));
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField& f) override {
        log.push_back("didEnd " + std::to_string(f.tag) + " \"" + f.text() + "\"");
    }
    bool shouldChangeCharactersInRange(TextField&, TextRange r, const std::string& s) override {
        log.push_back("shouldChange " + std::to_string(r.location) + "," + std::to_string(r.length) + " \"" +
                      s + "\"");
        // A replacement that occurs inside refuse is rejected. The empty string of a deletion must
        // be allowed explicitly, because find returns 0 for an empty string, which would otherwise
        // count as refused.
        return refuse.find(s) == std::string::npos || s.empty();
    }
    bool textFieldShouldReturn(TextField&) override {
        log.push_back("shouldReturn");
        return true;
    }
    // Returns the entries so far and leaves the log empty, so the next comparison sees only what
    // happened after this call.
    std::vector<std::string> take() { return std::exchange(log, {}); }

  private:
    std::vector<NotificationCenter::Token> tokens;
};

class TextInputTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        Keyboard::shared().reset();
        // A non-default height makes the keyboard frame in the will-show entry visibly come from
        // this setting.
        Keyboard::shared().height = 258;
        foundation::Screen::setMain(foundation::Screen::iPhone5());
        screen = View::create(Rect(0, 0, 320, 568));
        for (int i = 0; i < 2; ++i) {
            // Fields sit 40 points apart; tags 1000 and 1001 identify them in the log.
            fields[i] = TextField::create(Rect(0, 40.0 * i, 200, 30));
            fields[i]->tag = 1000 + i;
            fields[i]->delegate = &rec;
            // The editing-changed action logs into the recorder, so its place between shouldChange
            // and the change notification can be checked.
            fields[i]->addTarget(nullptr, "changed", Control::EditingChanged,
                                 [this](Control&) { rec.log.push_back("action changed"); });
            screen->addSubview(fields[i]);
        }
    }
    void TearDown() override {
        // Ends any editing still open before the loop is torn down, then restores the 216 height
        // and the default screen for later tests.
        screen->endEditing(true);
        LoopTest::TearDown();
        Keyboard::shared().reset();
        Keyboard::shared().height = 216;
        foundation::Screen::reset();
    }
    // Declared before screen and fields, so it is destroyed after them; the fields hold a pointer
    // to it as their delegate.
    Recorder rec;
    std::shared_ptr<View> screen;
    std::shared_ptr<TextField> fields[2];
};

TEST_F(TextInputTest, TheKeyboardSequenceFromFirstTapToDidHide) {
    ASSERT_TRUE(fields[0]->tap());
    // The first tap asks the delegate, begins editing and posts will-show with the frame, all
    // before tap returns.
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"shouldBegin 1000", "didBegin 1000",
                                                    "UITextFieldTextDidBeginEditingNotification",
                                                    "UIKeyboardWillShowNotification y=310 h=258"}));
    // Did-show is posted only once the loop runs.
    loop().runOnce();
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"UIKeyboardDidShowNotification"}));

    // Moving to the next field keeps the keyboard up. The new field is asked first.
    ASSERT_TRUE(fields[1]->tap());
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"shouldBegin 1001", "shouldEnd 1000", "didEnd 1000 \"\"",
                                        "UITextFieldTextDidEndEditingNotification", "didBegin 1001",
                                        "UITextFieldTextDidBeginEditingNotification"}));

    // Ending editing of the screen reports the end before it returns; did-hide waits for a later turn.
    fields[1]->setText("13800000000");
    EXPECT_TRUE(screen->endEditing(true));
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"shouldEnd 1001", "didEnd 1001 \"13800000000\"",
                                                    "UITextFieldTextDidEndEditingNotification",
                                                    "UIKeyboardWillHideNotification"}));
    loop().runOnce();
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"UIKeyboardDidHideNotification"}));

    // With the keyboard down, nothing about it is posted.
    screen->endEditing(true);
    fields[0]->resignFirstResponder();
    loop().runUntilIdle();
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(TextInputTest, TypingAsksBeforeEveryKeyAndReportsEachChange) {
    rec.refuse = "x";
    // With x refused the text becomes "a中", so deleting backward removes the character at location
    // 1, length 1, and leaves "a".
    ASSERT_TRUE(fields[0]->typeText("ax中"));
    rec.take();  // the begin of editing is covered above
    fields[0]->deleteBackward();
    EXPECT_EQ(fields[0]->text(), "a");
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"shouldChange 1,1 \"\"", "action changed",
                                                    "UITextFieldTextDidChangeNotification"}));
    // Setting text in code reaches no delegate, action or notification.
    fields[0]->setText("set in code");
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(TextInputTest, TypingLogsTheOrderOfOneKeystroke) {
    fields[0]->typeText("ab");
    const auto log = rec.take();
    // Only the last six entries are compared; the earlier ones come from typeText beginning
    // editing. Each key is an insertion of length 0 at the current end.
    const std::vector<std::string> tail(log.end() - 6, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "shouldChange 0,0 \"a\"", "action changed", "UITextFieldTextDidChangeNotification",
                        "shouldChange 1,0 \"b\"", "action changed", "UITextFieldTextDidChangeNotification"}));
    EXPECT_EQ(fields[0]->text(), "ab");
}

TEST_F(TextInputTest, RefusalsKeepTheFieldAsItWas) {
    rec.allowBegin = false;
    EXPECT_FALSE(fields[0]->tap());
    // A refused begin also stops typeText, so no keyboard is shown and the text stays empty.
    EXPECT_FALSE(fields[0]->typeText("a"));
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(fields[0]->text(), "");

    rec.allowBegin = true;
    ASSERT_TRUE(fields[0]->tap());
    rec.allowEnd = false;
    // With allowEnd false, field 0 keeps editing and field 1 cannot take over.
    EXPECT_FALSE(fields[1]->tap());  // the editing field refuses to let go
    EXPECT_TRUE(fields[0]->isEditing());
    // A non-forced end respects the refusal; passing true ends editing regardless and puts the
    // keyboard down.
    EXPECT_FALSE(screen->endEditing(false));
    EXPECT_TRUE(fields[0]->isEditing());
    EXPECT_TRUE(screen->endEditing(true));  // forced
    EXPECT_FALSE(fields[0]->isEditing());
    EXPECT_FALSE(Keyboard::shared().isVisible());

    // A disabled field cannot be tapped into editing.
    fields[1]->setEnabled(false);
    EXPECT_FALSE(fields[1]->tap());
}

TEST_F(TextInputTest, ANumberPadTakesDigitsOnlyAndReturnEndsOnExit) {
    fields[0]->keyboardType = KeyboardType::NumberPad;
    // The number pad drops each non-digit: "1a2-3" becomes "123".
    fields[0]->typeText("1a2-3");
    EXPECT_EQ(fields[0]->text(), "123");

    int exits = 0;
    fields[1]->addTarget(nullptr, "done", Control::EditingDidEndOnExit, [&](Control&) { ++exits; });
    // The newline acts as return: it fires EditingDidEndOnExit once, ends editing and is not
    // inserted into the text.
    fields[1]->typeText("ok\n");
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(fields[1]->isEditing());
    EXPECT_EQ(fields[1]->text(), "ok");
}

TEST_F(TextInputTest, DestroyingTheEditingFieldPutsTheKeyboardDown) {
    ASSERT_TRUE(fields[0]->tap());
    rec.take();
    // Removing and releasing the editing field clears the first responder and hides the keyboard
    // at once; did-hide is the last entry after the loop goes idle.
    fields[0]->removeFromSuperview();
    fields[0].reset();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
    EXPECT_FALSE(Keyboard::shared().isVisible());
    loop().runUntilIdle();
    const auto log = rec.take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "UIKeyboardDidHideNotification");
}

class TextViewRecorder : public TextViewDelegate {
  public:
    std::vector<std::string> log;
    void textViewDidBeginEditing(TextView&) override { log.push_back("didBegin"); }
    bool shouldChangeTextInRange(TextView&, TextRange r, const std::string& s) override {
        log.push_back("shouldChange " + std::to_string(r.location) + " " + s);
        return true;
    }
    void textViewDidChange(TextView& v) override { log.push_back("didChange " + v.text()); }
    void textViewDidEndEditing(TextView&) override { log.push_back("didEnd"); }
};

TEST_F(TextInputTest, TextViewsTypeNewLinesAndReportChanges) {
    auto view = TextView::create(Rect(0, 100, 300, 80));
    screen->addSubview(view);
    TextViewRecorder tv;
    view->delegate = &tv;
    // Unlike in a text field, a newline in a text view is inserted as text, so three keys give
    // three changes.
    ASSERT_TRUE(view->typeText("a\nb"));
    EXPECT_EQ(view->text(), "a\nb");
    screen->endEditing(true);
    EXPECT_EQ(tv.log,
              (std::vector<std::string>{"didBegin", "shouldChange 0 a", "didChange a", "shouldChange 1 \n",
                                        "didChange a\n", "shouldChange 2 b", "didChange a\nb", "didEnd"}));
    // rec observes the text-view change notification, so each of the three changes is counted
    // there.
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "UITextViewTextDidChangeNotification"), 3);
}

class SearchRecorder : public SearchBarDelegate {
  public:
    std::vector<std::string> log;
    bool allowBegin = true;
    bool searchBarShouldBeginEditing(SearchBar&) override {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    void searchBarTextDidBeginEditing(SearchBar&) override { log.push_back("didBegin"); }
    void textDidChange(SearchBar&, const std::string& t) override { log.push_back("changed " + t); }
    void searchBarSearchButtonClicked(SearchBar& b) override { log.push_back("search " + b.text()); }
    void searchBarCancelButtonClicked(SearchBar&) override { log.push_back("cancel"); }
};

TEST_F(TextInputTest, SearchBarsAskBeforeEditingAndReportSearchAndCancel) {
    auto bar = SearchBar::create(Rect(50, 0, 200, 44));
    screen->addSubview(bar);
    SearchRecorder sr;
    bar->delegate = &sr;
    sr.allowBegin = false;
    EXPECT_FALSE(bar->tap());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    sr.allowBegin = true;
    // The refused tap left one shouldBegin; the newline reports a search with the typed text
    // without ending editing, so the keyboard stays visible.
    ASSERT_TRUE(bar->typeText("奶\n"));
    EXPECT_TRUE(Keyboard::shared().isVisible());
    // Without a shown cancel button the tap fails and nothing is logged.
    EXPECT_FALSE(bar->tapCancelButton());
    bar->showsCancelButton = true;
    EXPECT_TRUE(bar->tapCancelButton());
    EXPECT_EQ(sr.log, (std::vector<std::string>{"shouldBegin", "shouldBegin", "didBegin", "changed 奶",
                                                "search 奶", "cancel"}));
    // The bar stays on the screen after sr goes out of scope, so the pointer to sr is cleared
    // first.
    bar->delegate = nullptr;
}

}  // namespace
}  // namespace platform::ui
