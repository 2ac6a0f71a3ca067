#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class PickerView;
class View;

/// What a picker asks and tells its delegate. A row shows the view the delegate gives (it receives the
/// view it gave for that row before, to reuse), else the title. Not owned by the picker.
class PickerViewDelegate {
  public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, long /*row*/, long /*component*/) {
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForRow(PickerView&, long /*row*/, long /*component*/,
                                             std::shared_ptr<View> /*reusingView*/) {
        return nullptr;
    }
    virtual double rowHeightForComponent(PickerView&, long /*component*/) { return 44; }
    virtual void didSelectRow(PickerView&, long /*row*/, long /*component*/) {}
};

}  // namespace platform::ui
