#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {

/// A spinning list of rows per column. `reloadAllComponents` asks for every row's view or title (all
/// rows count as shown). `spinToRow` is a shopper's spin, which the delegate hears as `didSelectRow`;
/// `selectRow` is the program's and tells no one. A new picker (or one whose rows changed) has row 0
/// selected in each column.
class PickerView : public View {
  public:
    static std::shared_ptr<PickerView> create(const Rect& frame = {});
    explicit PickerView(const Rect& frame = {});

    PickerViewDataSource* dataSource = nullptr;
    PickerViewDelegate* delegate = nullptr;
    bool showsSelectionIndicator = true;

    void reloadAllComponents();
    void reloadComponent(long component);
    long numberOfComponents() const { return static_cast<long>(components_.size()); }
    long numberOfRowsInComponent(long component) const;
    /// -1 when the column has no rows.
    long selectedRowInComponent(long component) const;
    void selectRow(long row, long component, bool animated);
    /// Returns whether the row exists (and was selected).
    bool spinToRow(long row, long component);
    /// The title or view shown for a row after the last reload.
    std::optional<std::string> titleOfRow(long row, long component) const;
    std::shared_ptr<View> viewOfRow(long row, long component) const;

    std::string className() const override { return "PickerView"; }
    std::string describe() const override;

  private:
    struct Component {
        std::vector<std::optional<std::string>> titles;
        std::vector<std::shared_ptr<View>> views;
        long selected = 0;
    };
    void load(long component);
    std::vector<Component> components_;
};

}  // namespace platform::ui
