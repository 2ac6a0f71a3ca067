#pragma once

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class LifeServiceDateCellDelegate;
class SupportServiceTime;

/// One row of up to three service dates in the option picker: three buttons (tags 3000 to 3002) made in
/// code, side by side. The dates come from `setDataArray`; the chosen one (the order options' "serviceData")
/// is drawn red. A tap reports the date to the delegate, held weakly.
class LifeServiceDateCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "LifeServiceDateCell";
    static constexpr long kFirstButtonTag = 3000;
    static constexpr std::size_t kDatesPerRow = 3;

    LifeServiceDateCell();
    ~LifeServiceDateCell() override;

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    /// The dates of this row, at most three.
    const std::vector<std::shared_ptr<SupportServiceTime>>& dataArray() const { return dataArray_; }
    /// Shows one button per date (beyond three the rest are dropped) and hides the others.
    void setDataArray(std::vector<std::shared_ptr<SupportServiceTime>> dates);
    /// The order options, shared with the picker and read only here.
    std::shared_ptr<const nlohmann::json> dic;
    std::weak_ptr<LifeServiceDateCellDelegate> delegate;

    platform::ui::Button& dateButton(std::size_t index) { return *buttons_.at(index); }

    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "LifeServiceDateCell"; }

  private:
    std::vector<std::shared_ptr<SupportServiceTime>> dataArray_;
    std::array<std::shared_ptr<platform::ui::Button>, kDatesPerRow> buttons_;
};

}  // namespace vomo
