#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// A title and value row of the payment result page.
class PayStateCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "PayStateCell";

    PayStateCell();

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> mTitleLbl;
    std::shared_ptr<platform::ui::Label> mDetailLbl;

    std::string className() const override { return "PayStateCell"; }
};

}  // namespace vomo
