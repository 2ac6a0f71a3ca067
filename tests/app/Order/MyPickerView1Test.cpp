/*
 * Checks the reason picker made from the order screens' interface files: a white one-column wheel
 * with one centred bold label per reason. Confirm hands the chosen reason to the block and then
 * tells the delegate; cancel only tells the delegate. The fixture registers the interface files,
 * sets three reasons, attaches a counting delegate and a recording block, then shows the picker.
 * TearDown removes every registered nib and storyboard so cases don't share them.
 */
#include "app/Order/MyPickerView1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Order/MyPickerView1Delegate.h"
#include "app/Order/OrderScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"

namespace {

using vomo::MyPickerView1;

// Counts pickerView1CancelBtnClick calls, which the picker makes on confirm as well as on cancel.
class Done : public vomo::MyPickerView1Delegate {
  public:
    void pickerView1CancelBtnClick(platform::ui::Responder*) override { ++told; }
    int told = 0;
};

class MyPickerView1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        vomo::OrderScreens::registerInterfaceFiles();
        picker = MyPickerView1::create();
        picker->reasonsArray = {"质量问题", "描述不符", "卖家缺货"};
        picker->delegate = done;
        // Records each reason handed over, in order of the confirms.
        picker->block = [this](MyPickerView1&, platform::ui::Responder*, const std::string& chosen) {
            confirmed.push_back(chosen);
        };
        picker->show();
    }
    void TearDown() override {
        platform::ui::Nib::removeAll();
        platform::ui::Storyboard::removeAll();
    }

    std::shared_ptr<MyPickerView1> picker;
    std::shared_ptr<Done> done = std::make_shared<Done>();
    std::vector<std::string> confirmed;
};

TEST_F(MyPickerView1Test, TheOrderScreensViewFileMakesTheWhitePickerWithOneRowPerReason) {
    EXPECT_NE(platform::ui::Nib::firstObjectOfNib<MyPickerView1>("MyPickerView"), nullptr);
    EXPECT_EQ(picker->backgroundColor(), platform::ui::Color::whiteColor());
    auto& wheel = *picker->pickerView;
    ASSERT_EQ(wheel.numberOfComponents(), 1);
    ASSERT_EQ(wheel.numberOfRowsInComponent(0), 3);
    auto row = std::dynamic_pointer_cast<platform::ui::Label>(wheel.viewOfRow(2, 0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), "卖家缺货");
    EXPECT_EQ(row->textAlignment, platform::ui::TextAlignment::Center);
    EXPECT_EQ(row->font, platform::ui::Font::boldSystemFontOfSize(15));
    // Rows shown again reuse their labels.
    picker->show();
    EXPECT_EQ(wheel.viewOfRow(2, 0), row);
}

TEST_F(MyPickerView1Test, ConfirmHandsOverTheReasonLastSpunToOrTheFirst) {
    ASSERT_TRUE(picker->confirmBtn->tap());
    // Without a spin, confirm hands over the first reason.
    EXPECT_EQ(confirmed, std::vector<std::string>{"质量问题"});
    EXPECT_EQ(done->told, 1);

    ASSERT_TRUE(picker->pickerView->spinToRow(1, 0));
    EXPECT_EQ(picker->selectedStr, "描述不符");
    ASSERT_TRUE(picker->confirmBtn->tap());
    EXPECT_EQ(confirmed.back(), "描述不符");
    EXPECT_EQ(done->told, 2);

    // Without a call-back the delegate still hears of it.
    picker->block = nullptr;
    ASSERT_TRUE(picker->confirmBtn->tap());
    EXPECT_EQ(done->told, 3);
}

TEST_F(MyPickerView1Test, CancelOnlyTellsTheDelegate) {
    ASSERT_TRUE(picker->pickerView->spinToRow(2, 0));
    ASSERT_TRUE(picker->cancelBtn->tap());
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(done->told, 1);
}

TEST_F(MyPickerView1Test, AnEmptyListConfirmsNothing) {
    // With no reasons the block is not called and selectedStr stays empty, but the delegate is
    // still told once.
    picker->reasonsArray.clear();
    picker->show();
    ASSERT_TRUE(picker->confirmBtn->tap());
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(picker->selectedStr.has_value());
    EXPECT_EQ(done->told, 1);
}

}  // namespace
