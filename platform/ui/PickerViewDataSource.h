#pragma once

namespace platform::ui {

class PickerView;

/// Where a picker gets its columns (components) and rows. Not owned by the picker.
class PickerViewDataSource {
  public:
    virtual ~PickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(PickerView&) = 0;
    virtual long numberOfRowsInComponent(PickerView&, long component) = 0;
};

}  // namespace platform::ui
