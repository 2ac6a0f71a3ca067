#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class PickerView;
class Responder;
}  // namespace platform::ui

namespace vomo {

class MyPickerView1Delegate;

/// The refund form's reason picker, the first view of the view file "MyPickerView": a bar with "取消" and
/// "确定" over a one-column spinning list of reasons. Confirm hands the reason last spun to (the first one
/// when the wheel never moved) to the call-back; both buttons then tell the delegate (held weakly).
class MyPickerView1 : public platform::ui::View,
                      public platform::ui::PickerViewDataSource,
                      public platform::ui::PickerViewDelegate {
  public:
    static constexpr const char* kNibName = "MyPickerView";
    static constexpr double kHeight = 260;
    static constexpr double kBarHeight = 44;

    using Block = std::function<void(MyPickerView1& picker, platform::ui::Responder* sender,
                                     const std::string& selected)>;

    MyPickerView1();
    ~MyPickerView1() override;

    /// Lets the view file "MyPickerView" make the picker.
    static void registerNib();
    /// A picker from the view file (made directly when no file is registered), white, feeding its wheel.
    static std::shared_ptr<MyPickerView1> create();

    std::vector<std::string> reasonsArray;
    std::optional<std::string> selectedStr;
    Block block;
    std::weak_ptr<MyPickerView1Delegate> delegate;
    std::shared_ptr<platform::ui::PickerView> pickerView;
    std::shared_ptr<platform::ui::Button> cancelBtn;
    std::shared_ptr<platform::ui::Button> confirmBtn;

    /// Feeds the wheel again and reloads its rows.
    void show();
    void confirm(platform::ui::Responder* sender);
    void cancel(platform::ui::Responder* sender);

    long numberOfComponentsInPickerView(platform::ui::PickerView& pickerView) override;
    long numberOfRowsInComponent(platform::ui::PickerView& pickerView, long component) override;
    std::optional<std::string> titleForRow(platform::ui::PickerView& pickerView, long row,
                                           long component) override;
    std::shared_ptr<platform::ui::View> viewForRow(platform::ui::PickerView& pickerView, long row,
                                                   long component,
                                                   std::shared_ptr<platform::ui::View> reusingView) override;
    void didSelectRow(platform::ui::PickerView& pickerView, long row, long component) override;

    std::string className() const override { return "MyPickerView1"; }
};

}  // namespace vomo
