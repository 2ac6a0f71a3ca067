#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The pay-type row of the option picker: the group title and two buttons, which the picker fills, tags
/// and draws.
class PayTypeCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PayTypeCell";

    PayTypeCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> mTitleLbl;
    std::shared_ptr<platform::ui::Button> onlinePayBtn;
    std::shared_ptr<platform::ui::Button> payWhenGetBtn;

    std::string className() const override { return "PayTypeCell"; }
};

}  // namespace vomo
